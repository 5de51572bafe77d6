#include "app/FrameComposer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "app/Painter.h"
#include "app/RenderTarget.h"
#include "app/TextRenderer.h"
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
        if (window_->Window() == nullptr) GTEST_SKIP() << "no offscreen video: " << window_->Error();
        std::string error;
        target_ = RenderTarget::CreateForWindow(window_->Window(), error);
        ASSERT_NE(target_, nullptr) << error;
        painter_ = std::make_unique<Painter>(target_->Renderer());
        if (painter_->IsSoftware()) GTEST_SKIP() << "no accelerated renderer here: frames are not composed";
        text_ = std::make_unique<TextRenderer>(target_->Renderer(), error);
        ASSERT_TRUE(text_->Ok()) << error;
        composer_ = std::make_unique<FrameComposer>(target_->Renderer());
        SDL_GetRendererOutputSize(target_->Renderer(), &width_, &height_);
    }
    void TearDown() override {
        composer_.reset();
        text_.reset();
        painter_.reset();
        target_.reset();
        window_.reset();
    }

    // A gym-like frame: still panels and words, a ball rolling across, a ticking number, a shape
    // moving under a clip at odd coordinates across its edge, a star that comes and goes, and the
    // background turned on step 5.
    void DrawStep(int step) {
        Painter& paint = *painter_;
        paint.Clear(Color::FromHex(step >= 5 ? 0x223344 : 0x1f3b2d));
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
        DrawStep(step);
        return ReadBack();
    }
    std::vector<Uint32> Composed(int step) {
        painter_->RecordInto(composer_.get());
        text_->RecordInto(composer_.get());
        DrawStep(step);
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
    int width_ = 0;
    int height_ = 0;
};

TEST_P(FrameComposerTest, EveryFrameHasThePixelsOfDrawingItWhole) {
    // Each step twice: the repeat has nothing to redraw and must keep the picture all the same.
    const int steps[] = {0, 0, 1, 2, 2, 3, 4, 5, 6, 7, 7};
    long wholeBefore = 0;
    for (const int step : steps) {
        const std::vector<Uint32> composed = Composed(step);
        const bool drawnWhole = composer_->WholeFrames() > wholeBefore;
        wholeBefore = composer_->WholeFrames();
        const std::vector<Uint32> whole = Whole(step);
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differing += composed[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "step " << step;
        if (GetParam().composed) {
            // The first frame and the new background are drawn whole; every other frame only in part.
            EXPECT_EQ(drawnWhole, step == 0 && composer_->Frames() == 1 ? true : step == 5) << "step " << step;
        } else {
            EXPECT_TRUE(drawnWhole) << "step " << step;
        }
    }
    if (GetParam().composed) {
        EXPECT_LT(composer_->RedrawnShare(), 0.5);
    }
}

TEST_P(FrameComposerTest, AStillFrameRedrawsNothingAndAllocatesNothing) {
    Composed(3);
    Composed(3);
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
    if (window.Window() == nullptr) GTEST_SKIP() << "no offscreen video: " << window.Error();
    std::string error;
    auto target = RenderTarget::CreateForWindow(window.Window(), error);
    ASSERT_NE(target, nullptr) << error;
    Painter painter(target->Renderer());
    if (painter.IsSoftware()) GTEST_SKIP() << "no accelerated renderer here: frames are not composed";
    FrameComposer composer(target->Renderer());
    painter.RecordInto(&composer);
    const auto frame = [&](float x) {
        painter.Clear(Color::FromHex(0x1f3b2d));
        painter.FillCircle({x, 700.0f}, 60.0f, Color::FromHex(0xe63946));
        painter.Flush();
        composer.EndFrame();
    };
    frame(200.0f);
    frame(260.0f);
    EXPECT_EQ(composer.WholeFrames(), 1);
    SDL_SetWindowSize(window.Window(), 640, 1000);
    SDL_PumpEvents();
    frame(320.0f);
    frame(380.0f);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(target->Renderer(), &width, &height);
    ASSERT_EQ(width, 640);
    EXPECT_EQ(composer.WholeFrames(), 2);
    EXPECT_FALSE(composer.LastDirty().empty());
}

}  // namespace
}  // namespace tarvokan::app
