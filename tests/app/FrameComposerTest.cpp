#include "platform/FrameComposer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "TestWorld.h"
#include "app/DeviceSkip.h"
#include "platform/Painter.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"
#include "platform/WorldDrawer.h"
#include "platform/WorldLayerCache.h"
#include "engine/AllocationCounter.h"

namespace tarvokan::app {
namespace {

using engine::Color;

struct WindowCase {
    const char* name;
    int width;
    int height;
    bool composed;  // false: drawn larger than the canvas, so every frame is drawn whole
};

class FrameComposerTest : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        window_ = std::make_unique<testing::OffscreenWindow>(GetParam().width, GetParam().height);
        if (window_->Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window_->Error());
        std::string error;
        target_ = RenderTarget::CreateForWindow(window_->Window(), error);
        ASSERT_NE(target_, nullptr) << error;
        painter_ = std::make_unique<Painter>(target_->Renderer());
        if (painter_->IsSoftware()) TARVOKAN_SKIP_WITHOUT_DEVICE("no accelerated renderer here: frames are not composed");
        text_ = std::make_unique<TextRenderer>(target_->Renderer(), error);
        ASSERT_TRUE(text_->Ok()) << error;
        composer_ = std::make_unique<FrameComposer>(target_->Renderer());
        world_ = std::make_unique<WorldDrawer>(*painter_);
        cache_ = std::make_unique<WorldLayerCache>(target_->Renderer(), *painter_, *world_);
        wholeCache_ = std::make_unique<WorldLayerCache>(target_->Renderer(), *painter_, *world_);
        // A floor with a grid and a box on it, the room's still part coming from the cache's texture.
        engine::WorldShape& floor = room_.Add(engine::WorldShapeKind::FloorQuad, glm::vec3{0.0f},
                                              glm::vec3{8.0f, 0.0f, 8.0f}, Color::FromHex(0xe9d8a6), 0);
        floor.lineSpacing = 1.0f;
        floor.lineColor = Color::FromHex(0xd4c08a);
        box_ = &room_.Add(engine::WorldShapeKind::Box, glm::vec3{1.5f, 0.0f, -0.5f}, glm::vec3{1.0f, 1.2f, 1.0f},
                          Color::FromHex(0xf4a261), 1);
        SDL_GetRendererOutputSize(target_->Renderer(), &width_, &height_);
    }
    void TearDown() override {
        wholeCache_.reset();
        cache_.reset();
        world_.reset();
        composer_.reset();
        text_.reset();
        painter_.reset();
        target_.reset();
        window_.reset();
    }

    // A gym-like frame: a room with a box that slides on steps 2 and 3 and the camera moved on step 6,
    // still panels and words, a ball rolling across, a ticking number, a shape moving under a clip at
    // odd coordinates across its edge, a star that comes and goes, and the background turned on step 5.
    void DrawStep(int step, WorldLayerCache& cache) {
        Painter& paint = *painter_;
        box_->Owner().localPosition.x = 1.5f + 0.3f * static_cast<float>(std::clamp(step, 1, 3) - 1);
        room_.camera->Owner().localPosition.x = step >= 6 ? 0.4f : 0.0f;
        cache.Draw(Color::FromHex(step >= 5 ? 0x223344 : 0x1f3b2d), room_.camera, room_.shapes);
        paint.FillRoundedRect({40.0f, 60.0f, 1000.0f, 300.0f}, 40.0f, Color::FromHex(0x2e5d4b));
        paint.FillRing({800.0f, 1200.0f}, 150.0f, 30.0f, 0.0f, 360.0f, Color::FromHex(0xffd166));
        paint.FillCircle({200.0f + 37.3f * static_cast<float>(step), 700.0f}, 60.5f, Color::FromHex(0xe63946, 0.8f));
        paint.Flush();
        text_->Draw("Gold " + std::to_string(12340 + step), {80.0f, 100.0f, 600.0f, 120.0f}, 64.0f,
                    engine::FontFace::Bold, engine::TextAlign::Left, Color::FromHex(0xffffff), 4.0f,
                    Color::FromHex(0x000000), false, -1);
        text_->Draw("Still words", {80.0f, 1500.0f, 600.0f, 90.0f}, 48.0f, engine::FontFace::Condensed,
                    engine::TextAlign::Center, Color::FromHex(0xf1faee), 0.0f, Color{}, false, -1);
        const engine::Rect clip{301.5f, 777.3f, 403.7f, 211.1f};
        paint.SetClip(&clip);
        paint.FillEllipse({250.0f + 61.0f * static_cast<float>(step), 880.0f}, {90.0f, 50.0f}, 15.0f,
                          Color::FromHex(0x3a86ff));
        paint.SetClip(nullptr);
        if (step % 2 == 1) paint.FillStar({540.0f, 1750.0f}, 80.0f, 35.0f, 0.0f, Color::FromHex(0xf4a261));
        paint.FillRect({0.0f, 1850.0f, 1080.0f, 70.0f}, Color::FromHex(0x14213d));
        paint.Flush();
    }

    std::vector<Uint32> ReadBack() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(width_ * height_));
        SDL_RenderReadPixels(target_->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width_ * 4);
        return pixels;
    }
    std::vector<Uint32> Whole(int step) {
        painter_->RecordInto(nullptr);
        text_->RecordInto(nullptr);
        DrawStep(step, *wholeCache_);
        return ReadBack();
    }
    std::vector<Uint32> Composed(int step) {
        painter_->RecordInto(composer_.get());
        text_->RecordInto(composer_.get());
        DrawStep(step, *cache_);
        composer_->EndFrame();
        painter_->RecordInto(nullptr);
        text_->RecordInto(nullptr);
        return ReadBack();
    }

    std::unique_ptr<testing::OffscreenWindow> window_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<FrameComposer> composer_;
    std::unique_ptr<WorldDrawer> world_;
    std::unique_ptr<WorldLayerCache> cache_;       // the composed frames'
    std::unique_ptr<WorldLayerCache> wholeCache_;  // the frames drawn whole, as the game drew them before
    testing::TestWorld room_{"room"};
    engine::WorldShape* box_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

TEST_P(FrameComposerTest, EveryFrameHasThePixelsOfDrawingItWhole) {
    // Steps repeated: a repeat has nothing to redraw and must keep the picture all the same. Between
    // them a box slides, the ball rolls, the number ticks, the star comes and goes, the background
    // turns and the camera moves (each of the last two redraws the room's texture).
    const int steps[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 6, 6, 6, 7, 7};
    long wholeBefore = 0;
    int partialFrames = 0;
    for (const int step : steps) {
        const std::vector<Uint32> composed = Composed(step);
        const bool drawnWhole = composer_->WholeFrames() > wholeBefore;
        wholeBefore = composer_->WholeFrames();
        const std::vector<Uint32> whole = Whole(step);
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differing += composed[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "step " << step;
        if (drawnWhole) continue;
        ++partialFrames;
        long redrawn = 0;
        for (const SDL_Rect& rect : composer_->LastDirty()) redrawn += static_cast<long>(rect.w) * rect.h;
        EXPECT_LT(redrawn, static_cast<long>(width_) * height_ / 5) << "step " << step;
    }
    if (GetParam().composed) {
        // At least the small steps from 1 to 4, once the room has settled, only in part.
        EXPECT_GE(partialFrames, 4);
    } else {
        EXPECT_EQ(partialFrames, 0);
    }
    // The room's still part came from its texture in composed frames too.
    EXPECT_GT(cache_->FramesFromTexture(), 0);
}

TEST_P(FrameComposerTest, AStillFrameRedrawsNothingAndAllocatesNothing) {
    // The room's texture is drawn on the second frame, the frame's own whole on the third (the first
    // drawing into it may warm the GL driver up).
    for (int frame = 0; frame < 4; ++frame) Composed(3);
    tarvokan::testing::AllocationScope scope;
    Composed(3);
    EXPECT_TRUE(composer_->LastDirty().empty());
    // The read-back's buffer is the only allocation.
    EXPECT_LE(scope.Allocations(), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameComposerTest,
                         ::testing::Values(WindowCase{"LetterboxedByAFraction", 517, 917, true},
                                           WindowCase{"Wide", 700, 900, true},
                                           WindowCase{"LargerThanTheCanvas", 1200, 2100, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// A window that changes size is drawn whole at the new size, and composed again from there.
TEST(FrameComposerResize, ANewSizeIsDrawnWholeThenInPartAgain) {
    testing::OffscreenWindow window(517, 917);
    if (window.Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window.Error());
    std::string error;
    auto target = RenderTarget::CreateForWindow(window.Window(), error);
    ASSERT_NE(target, nullptr) << error;
    Painter painter(target->Renderer());
    if (painter.IsSoftware()) TARVOKAN_SKIP_WITHOUT_DEVICE("no accelerated renderer here: frames are not composed");
    FrameComposer composer(target->Renderer());
    painter.RecordInto(&composer);
    const auto frame = [&](float x) {
        painter.Clear(Color::FromHex(0x1f3b2d));
        painter.FillCircle({x, 700.0f}, 60.0f, Color::FromHex(0xe63946));
        painter.Flush();
        composer.EndFrame();
    };
    // Drawn whole at first, then in part once the texture holds a frame.
    for (int i = 0; i < 3; ++i) frame(200.0f);
    frame(260.0f);
    EXPECT_FALSE(composer.LastDirty().empty());
    const long whole = composer.WholeFrames();
    SDL_SetWindowSize(window.Window(), 640, 1000);
    SDL_PumpEvents();
    frame(320.0f);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(target->Renderer(), &width, &height);
    ASSERT_EQ(width, 640);
    EXPECT_EQ(composer.WholeFrames(), whole + 1);
    for (int i = 0; i < 2; ++i) frame(320.0f);
    frame(380.0f);
    EXPECT_FALSE(composer.LastDirty().empty());
}

}  // namespace
}  // namespace tarvokan::app
