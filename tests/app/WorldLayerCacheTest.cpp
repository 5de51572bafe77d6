#include "platform/WorldLayerCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "TestWorld.h"
#include "app/DeviceSkip.h"
#include "platform/RenderTarget.h"
#include "platform/WorldDrawer.h"
#include "engine/AllocationCounter.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::WorldShape;
using engine::WorldShapeKind;

const Color kBackground = Color::FromHex(0x1f3b2d);

// A floor with a grid, a mat on it and a box standing on it, seen from above and in front.
struct Room : testing::TestWorld {
    Room() : TestWorld("room") {
        WorldShape& floor =
            Add(WorldShapeKind::FloorQuad, glm::vec3{0.0f}, glm::vec3{8.0f, 0.0f, 8.0f}, Color::FromHex(0xe9d8a6), 0);
        floor.lineSpacing = 1.0f;
        floor.lineColor = Color::FromHex(0xd4c08a);
        Add(WorldShapeKind::Disc, glm::vec3{-1.5f, 0.0f, 1.0f}, glm::vec3{2.0f, 0.0f, 1.5f},
            Color::FromHex(0xe63946, 0.8f), 1);
        box = &Add(WorldShapeKind::Box, glm::vec3{1.5f, 0.0f, -0.5f}, glm::vec3{1.0f, 1.2f, 1.0f},
                   Color::FromHex(0xf4a261), 2);
    }

    WorldShape* box = nullptr;
};

// A window whose size letterboxes the canvas by a fraction of a pixel, the case where a texture drawn
// with a mapping of its own would land off the window's pixels.
class WorldLayerCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (window_.Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window_.Error());
        std::string error;
        target_ = RenderTarget::CreateForWindow(window_.Window(), error);
        ASSERT_NE(target_, nullptr) << error;
        painter_ = std::make_unique<Painter>(target_->Renderer());
        if (painter_->IsSoftware()) TARVOKAN_SKIP_WITHOUT_DEVICE("no accelerated renderer here: the cache stands aside");
        drawer_ = std::make_unique<WorldDrawer>(*painter_);
        cache_ = std::make_unique<WorldLayerCache>(target_->Renderer(), *painter_, *drawer_);
        SDL_GetRendererOutputSize(target_->Renderer(), &width_, &height_);
    }
    void TearDown() override {
        cache_.reset();
        drawer_.reset();
        painter_.reset();
        target_.reset();
    }

    std::vector<Uint32> ReadBack() {
        painter_->Flush();
        std::vector<Uint32> pixels(static_cast<std::size_t>(width_ * height_));
        SDL_RenderReadPixels(target_->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width_ * 4);
        return pixels;
    }
    std::vector<Uint32> Direct(const Room& room) {
        painter_->Clear(kBackground);
        drawer_->Draw(*room.camera, room.shapes);
        return ReadBack();
    }
    std::vector<Uint32> Cached(const Room& room) {
        cache_->Draw(kBackground, room.camera, room.shapes);
        return ReadBack();
    }
    // Draws a cached frame and checks it against drawing everything; returns how many shapes came
    // from the texture.
    int ExpectSamePicture(const Room& room, const char* when) {
        const std::vector<Uint32> expected = Direct(room);
        const std::vector<Uint32> got = Cached(room);
        int differing = 0;
        for (std::size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << when;
        return cache_->CachedShapes();
    }

    testing::OffscreenWindow window_{517, 917};
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<WorldDrawer> drawer_;
    std::unique_ptr<WorldLayerCache> cache_;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(WorldLayerCacheTest, AStillRoomComesFromTheTextureWithTheSamePixels) {
    Room room;
    EXPECT_EQ(ExpectSamePicture(room, "first frame"), 0);
    EXPECT_EQ(ExpectSamePicture(room, "second frame"), 3);
    EXPECT_TRUE(cache_->RedrewLastFrame());
    EXPECT_EQ(ExpectSamePicture(room, "third frame"), 3);
    EXPECT_FALSE(cache_->RedrewLastFrame());

    tarvokan::testing::AllocationScope scope;
    cache_->Draw(kBackground, room.camera, room.shapes);
    painter_->Flush();
    EXPECT_EQ(scope.Allocations(), 0);
}

TEST_F(WorldLayerCacheTest, AMovingShapeIsDrawnLiveOverTheShapesBeforeIt) {
    Room room;
    ExpectSamePicture(room, "warm-up");
    ExpectSamePicture(room, "cached");
    // The box is last in the draw order: the floor and the mat stay in the texture while it slides.
    for (int step = 1; step <= 3; ++step) {
        room.box->Owner().localPosition.x += 0.2f;
        EXPECT_EQ(ExpectSamePicture(room, "box sliding"), 2) << step;
    }
    EXPECT_FALSE(cache_->RedrewLastFrame());
    // A change of colour counts as much as a move.
    room.box->color = Color::FromHex(0x3a86ff);
    EXPECT_EQ(ExpectSamePicture(room, "box recoloured"), 2);
}

TEST_F(WorldLayerCacheTest, ACameraDragOrZoomDrawsEverythingUntilItRestsAgain) {
    Room room;
    ExpectSamePicture(room, "warm-up");
    ExpectSamePicture(room, "cached");
    engine::SceneObject& eye = room.camera->Owner();
    for (int step = 0; step < 3; ++step) {
        eye.localPosition.x += 0.3f;
        EXPECT_EQ(ExpectSamePicture(room, "dragging"), 0) << step;
    }
    room.camera->fieldOfView = 45.0f;
    EXPECT_EQ(ExpectSamePicture(room, "zoomed"), 0);
    EXPECT_EQ(ExpectSamePicture(room, "at rest after the zoom"), 3);
    EXPECT_TRUE(cache_->RedrewLastFrame());
    // A shape switched off leaves the texture too.
    room.shapes.All()[1]->enabled = false;
    EXPECT_EQ(ExpectSamePicture(room, "mat hidden"), 1);
    EXPECT_EQ(ExpectSamePicture(room, "mat hidden, at rest"), 2);
    // And a shape that has come to rest joins it again.
    room.box->Owner().localPosition.z += 0.5f;
    EXPECT_EQ(ExpectSamePicture(room, "box moved"), 1);
    EXPECT_EQ(ExpectSamePicture(room, "box at rest"), 2);
}

TEST_F(WorldLayerCacheTest, WithoutACameraOnlyTheBackgroundIsDrawn) {
    Room room;
    ExpectSamePicture(room, "warm-up");
    ExpectSamePicture(room, "cached");
    painter_->Clear(kBackground);
    const std::vector<Uint32> expected = ReadBack();
    cache_->Draw(kBackground, nullptr, room.shapes);
    EXPECT_EQ(ReadBack(), expected);
    EXPECT_EQ(cache_->CachedShapes(), 0);
}

}  // namespace
}  // namespace tarvokan::app
