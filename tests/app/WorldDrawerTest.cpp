/*
 * Draws small worlds of shapes on a headless canvas and compares the pixels with the exact colours
 * expected. A typical test fills a world, draws one frame through the drawer, and finds the pixel
 * to check by projecting a world point with the frame's own camera. The last two tests use the
 * started game's gym room instead, one for its picture and one for the memory a repeated frame
 * allocates.
 */
#include "platform/WorldDrawer.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "HeadlessCanvas.h"
#include "TestWorld.h"
#include "core/GameplayManager.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"
#include "scene/GymRoomBuilder.h"
#include "scene/Palette.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::WorldShape;
using engine::WorldShapeKind;
using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;
using World = testing::TestWorld;

const Color kClear = Color::FromHex(0x1f3b2d);
const Color kSand = Color::FromHex(0xe9d8a6);
const Color kRed = Color::FromHex(0xe63946);
const Color kBlue = Color::FromHex(0x3a86ff);
// The grey of every test shape's sides (TestWorld::Add).
const Color kSide = Color::FromHex(0x404858);

class WorldDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas_.Ready()) << canvas_.Error();
        drawer_ = std::make_unique<WorldDrawer>(canvas_.Paint());
    }
    // The canvas is cleared first, so a pixel no shape covers reads kClear, and read back last, so
    // that At sees this frame.
    void DrawFrame(const engine::Camera& camera, const engine::WorldShapes& shapes) {
        canvas_.Paint().Clear(kClear);
        drawer_->Draw(camera, shapes);
        canvas_.ReadBack();
    }
    // The camera must be the one the frame was drawn with, or the point lands on another pixel.
    Rgb At(const engine::Camera& camera, glm::vec3 point) const {
        const glm::vec2 screen = camera.WorldToScreen(point);
        return canvas_.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    HeadlessCanvas canvas_;
    // Paints through canvas_, so it is declared after it and destroyed before it.
    std::unique_ptr<WorldDrawer> drawer_;
};

TEST_F(WorldDrawerTest, AFloorQuadFillsItsProjectedCornersWithGridLinesBetweenTheCells) {
    World world;
    // The quad spans -2 to 2 both ways, so a spacing of 1 puts lines at -1, 0 and 1, and points at
    // 0.5 or 1.5 are cell middles. A line on the edge at 2, 0.1 wide, would reach in to 1.95 and
    // so cover the point at 1.97.
    WorldShape& floor = world.Add(WorldShapeKind::FloorQuad, glm::vec3{0.0f}, glm::vec3{4.0f, 0.0f, 4.0f}, kSand);
    floor.lineSpacing = 1.0f;
    floor.lineWidth = 0.1f;
    floor.lineColor = kRed;
    DrawFrame(*world.camera, world.shapes);
    const engine::Camera& camera = *world.camera;
    EXPECT_EQ(At(camera, {0.5f, 0.0f, 0.5f}), ToRgb(kSand));
    EXPECT_EQ(At(camera, {-1.5f, 0.0f, 1.5f}), ToRgb(kSand));
    EXPECT_EQ(At(camera, {0.0f, 0.0f, 0.5f}), ToRgb(kRed));
    EXPECT_EQ(At(camera, {0.5f, 0.0f, -1.0f}), ToRgb(kRed));
    // The quad's own edges carry no line, and nothing is drawn past them.
    EXPECT_EQ(At(camera, {1.97f, 0.0f, 0.5f}), ToRgb(kSand));
    EXPECT_EQ(At(camera, {2.5f, 0.0f, 0.5f}), ToRgb(kClear));
    EXPECT_EQ(At(camera, {0.5f, 0.0f, 2.5f}), ToRgb(kClear));
}

TEST_F(WorldDrawerTest, TheDrawOrderComesFirstThenTheFartherShapeWhateverTheCreationOrder) {
    for (const bool nearDiscMadeFirst : {true, false}) {
        SCOPED_TRACE(nearDiscMadeFirst ? "near disc made first" : "near disc made last");
        World world;
        // Overlapping discs of one order: the one raised towards the camera is nearer and must win.
        const auto addNear = [&] { world.Add(WorldShapeKind::Disc, {0.0f, 2.0f, 0.0f}, {2.0f, 0.0f, 2.0f}, kBlue); };
        const auto addFar = [&] { world.Add(WorldShapeKind::Disc, {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f}, kRed); };
        if (nearDiscMadeFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        // Made last and nearer than the far disc's edge, but ordered below both.
        world.Add(WorldShapeKind::FloorQuad, {0.0f, 0.0f, -2.0f}, {10.0f, 0.0f, 10.0f}, kSand, -1);
        // The near disc has radius 1 and the far one 3, so x 2.5 is on the far disc alone. The
        // point (4, -4) is about 5.7 from the centre, past both, yet on the quad, which spans x -5
        // to 5 and z -7 to 3.
        DrawFrame(*world.camera, world.shapes);
        EXPECT_EQ(At(*world.camera, {0.0f, 2.0f, 0.0f}), ToRgb(kBlue));
        EXPECT_EQ(At(*world.camera, {2.5f, 0.0f, 0.0f}), ToRgb(kRed));
        EXPECT_EQ(At(*world.camera, {4.0f, 0.0f, -4.0f}), ToRgb(kSand));
    }
}

TEST_F(WorldDrawerTest, ABoxShowsItsTopInItsColourAndTheFaceTowardsTheCameraInItsSideColour) {
    World world;
    // The position is the middle of the base, so the top is at y 2 and the front face at z -1. The
    // last point checked is 0.4 in front of that face and just above the ground, so it must stay
    // clear.
    world.Add(WorldShapeKind::Box, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, kRed);
    DrawFrame(*world.camera, world.shapes);
    EXPECT_EQ(At(*world.camera, {0.0f, 2.0f, 0.0f}), ToRgb(kRed));
    // The camera stands in front (-z): the front face shows, below the top on the screen.
    EXPECT_EQ(At(*world.camera, {0.0f, 1.0f, -1.0f}), ToRgb(kSide));
    EXPECT_EQ(At(*world.camera, {0.0f, 0.05f, -1.4f}), ToRgb(kClear));
}

TEST_F(WorldDrawerTest, ACylinderShowsItsTopDiscOverItsSideBand) {
    World world;
    // The radius is 1. The point (0.7, -0.7) is 0.99 from the axis, just inside the rounded side,
    // and (1.4, -1.4) is 1.98 out, past it.
    world.Add(WorldShapeKind::Cylinder, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, kBlue);
    DrawFrame(*world.camera, world.shapes);
    EXPECT_EQ(At(*world.camera, {0.0f, 2.0f, 0.0f}), ToRgb(kBlue));
    EXPECT_EQ(At(*world.camera, {0.0f, 2.0f, 0.8f}), ToRgb(kBlue));
    EXPECT_EQ(At(*world.camera, {0.0f, 1.0f, -1.0f}), ToRgb(kSide));
    EXPECT_EQ(At(*world.camera, {0.7f, 1.0f, -0.7f}), ToRgb(kSide));
    EXPECT_EQ(At(*world.camera, {1.4f, 1.0f, -1.4f}), ToRgb(kClear));
}

TEST_F(WorldDrawerTest, HiddenShapesAndASwitchedOffCameraDrawNothing) {
    struct Case {
        const char* name;
        void (*hide)(WorldShape& shape, engine::Camera& camera);
    };
    const Case cases[] = {
        {"shape disabled", [](WorldShape& shape, engine::Camera&) { shape.enabled = false; }},
        {"component disabled", [](WorldShape& shape, engine::Camera&) { shape.SetEnabled(false); }},
        {"object inactive", [](WorldShape& shape, engine::Camera&) { shape.Owner().SetActive(false); }},
        {"parent inactive", [](WorldShape& shape, engine::Camera&) { shape.Owner().Parent()->SetActive(false); }},
        {"camera disabled", [](WorldShape&, engine::Camera& camera) { camera.enabled = false; }},
        {"camera object inactive", [](WorldShape&, engine::Camera& camera) { camera.Owner().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The extra parent lets one case switch off the group while the shape's own object stays
        // active.
        engine::SceneObject& group = world.root.AddChild<engine::SceneObject>("group");
        WorldShape& shape = group.AddChild<engine::SceneObject>("floor").AddComponent<WorldShape>(
            world.shapes, WorldShapeKind::FloorQuad);
        shape.size = glm::vec3{4.0f, 0.0f, 4.0f};
        shape.color = kSand;
        DrawFrame(*world.camera, world.shapes);
        // Checked first with nothing hidden, or a floor missing from the start would pass as well.
        ASSERT_EQ(At(*world.camera, glm::vec3{0.0f}), ToRgb(kSand));
        c.hide(shape, *world.camera);
        DrawFrame(*world.camera, world.shapes);
        EXPECT_EQ(At(*world.camera, glm::vec3{0.0f}), ToRgb(kClear));
    }
}

TEST_F(WorldDrawerTest, ShapesBehindTheCameraAreSkippedNotMirroredOntoTheScreen) {
    World world;
    // The box spans z -13 to -11, behind a camera that looks towards +z. Dividing by a negative
    // depth would flip its corners back onto the screen, so the whole canvas is counted and not
    // one point.
    world.Add(WorldShapeKind::Box, {0.0f, 8.0f, -12.0f}, {30.0f, 6.0f, 2.0f}, kRed);
    DrawFrame(*world.camera, world.shapes);
    EXPECT_EQ(canvas_.Count(0, 0, 1080, 1920, [](Rgb rgb) { return rgb != ToRgb(kClear); }), 0);
}

TEST_F(WorldDrawerTest, TheGymRoomShowsSandInTheMiddleOfTheGymAreaAndJungleBeyondItsWalls) {
    harness::TestGame game;
    game.Start();
    const engine::Camera& camera = *game.scene().gameplayManager->mainCam;
    DrawFrame(camera, game.scene().worldShapes);
    // The middle of the grid cell nearest the room's centre: open sand, in the middle of the gym area.
    const WorldShape* floor = nullptr;
    for (const WorldShape* shape : game.scene().worldShapes.All()) {
        if (shape->Owner().Name() == "floor") floor = shape;
    }
    ASSERT_NE(floor, nullptr);
    const float spacing = floor->lineSpacing;
    // The grid starts at the floor's low edge, and this gives the middle of the cell that holds 0.
    // With low -2 and spacing 1 that is floor(2) + 0.5 = 2.5 cells from the edge, at 0.5. It
    // relies on a floor centred on the origin and a spacing above zero.
    const auto cellMiddle = [spacing](float low) { return low + spacing * (std::floor(-low / spacing) + 0.5f); };
    const glm::vec3 cell{cellMiddle(-floor->size.x * 0.5f), 0.0f, cellMiddle(-floor->size.z * 0.5f)};
    EXPECT_EQ(At(camera, cell), ToRgb(palette::kSand));
    const glm::vec2 middle = camera.WorldToScreen(cell);
    EXPECT_GT(middle.y, 600.0f);
    EXPECT_LT(middle.y, 1000.0f);
    // Past the back wall, between the bushes, the jungle floor shows.
    for (const glm::vec3 outside : {glm::vec3{-2.7f, 0.0f, 6.8f}, glm::vec3{2.7f, 0.0f, 6.8f}}) {
        const glm::vec2 screen = camera.WorldToScreen(outside);
        ASSERT_GT(screen.y, 0.0f);
        EXPECT_EQ(At(camera, outside), ToRgb(palette::kJungle)) << screen.x << ", " << screen.y;
    }
}

TEST_F(WorldDrawerTest, DrawingTheGymRoomAgainAllocatesNothing) {
    harness::TestGame game;
    game.Start();
    const engine::Camera& camera = *game.scene().gameplayManager->mainCam;
    // This first frame is drawn outside the scope, so what is allocated once for it does not
    // count.
    DrawFrame(camera, game.scene().worldShapes);
    tarvokan::testing::AllocationScope scope;
    canvas_.Paint().Clear(kClear);
    drawer_->Draw(camera, game.scene().worldShapes);
    // Flushed inside the scope, so sending out the queued drawing is counted too, without the cost
    // of reading pixels back.
    canvas_.Paint().Flush();
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan::app
