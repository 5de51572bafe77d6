/*
 * Plays pointer, wheel and touch input into a running game and checks how the camera pans and
 * zooms. The fixture's helpers each write input for a frame and then run the whole scene, so the
 * controller meets the same UI, overlays and tap handling as in play. Panning shows in the
 * position of the camera holder and zooming in the camera's field of view. The two are tied
 * together, since the room left for panning shrinks as the field of view grows.
 */
#include "core/TouchCameraController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/GameplayManager.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// Drives whole frames of the game with pointer input written the way the front end writes it.
class TouchCameraControllerTest : public ::testing::Test {
protected:
    // An assertion that fails here keeps the test body from running, so the tests use the pointers
    // without checking them. The starting field of view is kept because the zoom tests measure
    // relative to it.
    void SetUp() override {
        game_.Start();
        gameplay_ = game_.scene().gameplayManager;
        controller_ = gameplay_->cameraHolder->GetComponent<TouchCameraController>();
        ASSERT_NE(controller_, nullptr);
        camera_ = gameplay_->mainCam;
        startFieldOfView_ = camera_->fieldOfView;
    }

    // The order matters: BeginFrame opens the new frame's input, the writer changes the mouse, and
    // the mirroring copies that state to a touch before the scene reads it. The writer is a plain
    // function pointer, so it cannot capture anything and gets the point as an argument. A null
    // writer runs a frame without new input.
    void Frame(void (*write)(engine::Input&, glm::vec2), glm::vec2 point) {
        Scene& scene = game_.scene();
        scene.input.BeginFrame();
        if (write != nullptr) write(scene.input, point);
        scene.input.MirrorMouseAsTouch();
        scene.RunFrame(TestGame::kStep);
    }
    void Press(glm::vec2 point) {
        Frame(
            [](engine::Input& input, glm::vec2 at) {
                // The position is set before the button, so the press begins at this point and not
                // where the pointer was last.
                input.SetMousePosition(at);
                input.SetMouseButton(0, true);
            },
            point);
    }
    void MoveTo(glm::vec2 point) {
        Frame([](engine::Input& input, glm::vec2 at) { input.SetMousePosition(at); }, point);
    }
    // The point is ignored; the pointer is let go where the last move left it.
    void Release() {
        Frame([](engine::Input& input, glm::vec2) { input.SetMouseButton(0, false); }, glm::vec2{0.0f});
    }
    // A press, a move in steps of at most 25 canvas units, and a release.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Press(from);
        // A drag of 60 units gives ceil(60 / 25) = 3 moves of 20. With equal ends there are 0
        // steps, so the loop and its division are skipped.
        const int steps = static_cast<int>(std::ceil(glm::length(to - from) / 25.0f));
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release();
    }
    // The wheel turned with the pointer resting at `at` (by default over the floor).
    void Scroll(float notches, glm::vec2 at = {540.0f, 800.0f}) {
        // Builds its own frame instead of calling Frame, whose writer can be handed a point but
        // not the number of notches.
        Scene& scene = game_.scene();
        scene.input.BeginFrame();
        scene.input.SetMousePosition(at);
        scene.input.SetScrollDelta(notches);
        scene.input.MirrorMouseAsTouch();
        scene.RunFrame(TestGame::kStep);
    }
    // Panning moves this holder and not the camera itself.
    glm::vec3 Rig() const { return gameplay_->cameraHolder->WorldPosition(); }
    // The floor point seen at a canvas point.
    glm::vec3 FloorUnder(glm::vec2 point) const {
        // Follows the ray to the plane y = 0. From a height of 10 with a direction whose y is
        // -0.5, the factor is 20. The ray must not run parallel to the floor, or the division is
        // by zero.
        const engine::Ray ray = camera_->ScreenPointToRay(point);
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    TestGame game_;
    GameplayManager* gameplay_ = nullptr;
    TouchCameraController* controller_ = nullptr;
    engine::Camera* camera_ = nullptr;
    float startFieldOfView_ = 0.0f;
};

TEST_F(TouchCameraControllerTest, ADragPansOnlyOnceItHasMovedPastTheTapThreshold) {
    struct Case {
        float distance;
        bool pans;
    };
    // The threshold lies above 19 units. The 60-unit drag arrives in moves of 20, so it is the
    // distance from the press that has to count.
    for (const Case c : {Case{10.0f, false}, Case{19.0f, false}, Case{60.0f, true}, Case{200.0f, true}}) {
        SCOPED_TRACE(c.distance);
        const glm::vec3 before = Rig();
        Drag({540.0f, 800.0f}, {540.0f + c.distance, 800.0f});
        EXPECT_EQ(Rig().x != before.x, c.pans);
        // A purely sideways drag must leave the depth alone.
        EXPECT_FLOAT_EQ(Rig().z, before.z);
        EXPECT_FALSE(controller_->IsPanning());
        // Puts the camera back so that each case starts with the same room on both sides.
        gameplay_->cameraHolder->SetWorldPosition(before);
    }
}

TEST_F(TouchCameraControllerTest, AShortTapOnTheFloorStaysATapThatSpeedsUpTheGym) {
    game_.TapAt({540.0f, 800.0f});
    // The tap must still reach the gym although the camera controller saw the same press.
    EXPECT_TRUE(game_.scene().gymManager->isDoubleSpeeding);
    EXPECT_EQ(Rig(), glm::vec3{0.0f});
}

TEST_F(TouchCameraControllerTest, ThePannedFloorStaysUnderTheFinger) {
    // Zoomed in, where the bounds leave room for the whole drag.
    camera_->fieldOfView = controller_->minFieldOfView;
    const glm::vec2 start{540.0f, 800.0f};
    Press(start);
    // Moves 30 units, enough to turn the press into a pan.
    MoveTo(start + glm::vec2{0.0f, 30.0f});
    ASSERT_TRUE(controller_->IsPanning());
    // From here on the floor point under the finger follows it exactly.
    const glm::vec2 grip = start + glm::vec2{0.0f, 30.0f};
    // Measured only now that the pan has begun, since the movement before it is not what is being
    // checked.
    const glm::vec3 held = FloorUnder(grip);
    const glm::vec2 end = grip + glm::vec2{-120.0f, 90.0f};
    // Goes there in two moves, so an error that adds up from frame to frame would show at the end.
    MoveTo(grip + glm::vec2{-60.0f, 45.0f});
    MoveTo(end);
    const glm::vec3 now = FloorUnder(end);
    EXPECT_NEAR(now.x, held.x, 1e-3f);
    EXPECT_NEAR(now.z, held.z, 1e-3f);
    // Dragging the floor left and down (towards the player) moves the camera right and away.
    EXPECT_GT(Rig().x, 0.0f);
    EXPECT_GT(Rig().z, 0.0f);
    Release();
}

TEST_F(TouchCameraControllerTest, APanStopsAtTheRoomBoundsWhichNarrowAsTheViewWidens) {
    const float minFov = controller_->minFieldOfView;
    const float maxFov = controller_->maxFieldOfView;
    const glm::vec2 fullMin = controller_->panMin;
    const glm::vec2 fullMax = controller_->panMax;
    const float widest = controller_->widestViewPanFraction;
    struct Case {
        float fieldOfView;
        float fraction;
    };
    // The fraction runs in a straight line from 1 at the narrowest view to widest at the widest.
    // With a widest of 0.4, the view halfway between would allow 0.7 of the full bounds.
    for (const Case c :
         {Case{minFov, 1.0f}, Case{maxFov, widest}, Case{(minFov + maxFov) * 0.5f, (1.0f + widest) * 0.5f}}) {
        SCOPED_TRACE(c.fieldOfView);
        camera_->fieldOfView = c.fieldOfView;
        // The floor dragged right and away: the camera goes left and towards the player, to the corner.
        for (int i = 0; i < 6; ++i) Drag({100.0f, 1200.0f}, {1000.0f, 500.0f});
        // The pan bounds are two-dimensional: their y holds the limit for world z.
        EXPECT_NEAR(Rig().x, fullMin.x * c.fraction, 1e-4f);
        EXPECT_NEAR(Rig().z, fullMin.y * c.fraction, 1e-4f);
        // Starts from the opposite corner without a reset, so these drags cross the whole room.
        for (int i = 0; i < 6; ++i) Drag({1000.0f, 500.0f}, {100.0f, 1200.0f});
        EXPECT_NEAR(Rig().x, fullMax.x * c.fraction, 1e-4f);
        EXPECT_NEAR(Rig().z, fullMax.y * c.fraction, 1e-4f);
        // Panning must not change the height.
        EXPECT_EQ(Rig().y, 0.0f);
    }
}

TEST_F(TouchCameraControllerTest, ZoomingOutBringsAPannedCameraBackWithinTheNarrowerBounds) {
    camera_->fieldOfView = controller_->minFieldOfView;
    for (int i = 0; i < 6; ++i) Drag({1000.0f, 500.0f}, {100.0f, 1200.0f});
    // The rest means something only if the camera really stands in the corner of the wide bounds
    // first.
    ASSERT_NEAR(Rig().x, controller_->panMax.x, 1e-4f);
    // More notches than the zoom range needs. No drag takes place here, so the zoom alone has to
    // pull the camera in.
    for (int i = 0; i < 30; ++i) Scroll(-1.0f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, controller_->maxFieldOfView);
    EXPECT_NEAR(Rig().x, controller_->panMax.x * controller_->widestViewPanFraction, 1e-4f);
    EXPECT_NEAR(Rig().z, controller_->panMax.y * controller_->widestViewPanFraction, 1e-4f);
}

TEST_F(TouchCameraControllerTest, DragsThatBeginOverTheUiOrWithAnOverlayOrWhileSwitchedOffDoNotPan) {
    struct Case {
        const char* name;
        glm::vec2 from;
        // Turns the obstacle on or off; null where the starting point is itself the obstacle.
        void (*set)(GameplayManager&, bool on);
    };
    const Case cases[] = {
        {"began on the header", {540.0f, 80.0f}, nullptr},
        {"dinosaur menu open", {540.0f, 800.0f}, [](GameplayManager& g, bool on) { g.isDinoMenuActive = on; }},
        {"egg hatching", {540.0f, 800.0f}, [](GameplayManager& g, bool on) { g.isEggActive = on; }},
        {"camera switched off", {540.0f, 800.0f}, [](GameplayManager& g, bool on) { g.ToggleMainCam(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set != nullptr) c.set(*gameplay_, true);
        Drag(c.from, c.from + glm::vec2{300.0f, 300.0f});
        EXPECT_EQ(Rig(), glm::vec3{0.0f});
        // Undone after each case, so the next one is refused for its own reason and the final drag
        // meets no obstacle.
        if (c.set != nullptr) c.set(*gameplay_, false);
    }
    // And the same drag from the floor does pan, so the cases above were refused for their reason.
    Drag({540.0f, 800.0f}, {840.0f, 1100.0f});
    EXPECT_NE(Rig(), glm::vec3{0.0f});
}

TEST_F(TouchCameraControllerTest, AnOverlayOpeningMidDragStopsThePan) {
    Press({540.0f, 800.0f});
    // One move of 60 units passes the threshold within a single frame.
    MoveTo({600.0f, 800.0f});
    ASSERT_TRUE(controller_->IsPanning());
    // Taken after the pan began, so it is the position the camera has to keep, not the origin.
    const glm::vec3 before = Rig();
    gameplay_->isDinoMenuActive = true;
    // The button is still held and the pointer moves another 100 units, which would pan if the
    // overlay were ignored.
    MoveTo({700.0f, 800.0f});
    EXPECT_EQ(Rig(), before);
    Release();
}

TEST_F(TouchCameraControllerTest, TheWheelZoomsWithinItsLimits) {
    Scroll(1.0f);
    // Each notch multiplies the field of view by the factor; a positive turn makes it smaller and
    // so zooms in.
    EXPECT_NEAR(camera_->fieldOfView, startFieldOfView_ * controller_->wheelZoomFactor, 1e-4f);
    // Far more notches than the range needs, to show that the value stops exactly at the limit.
    for (int i = 0; i < 30; ++i) Scroll(1.0f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, controller_->minFieldOfView);
    for (int i = 0; i < 30; ++i) Scroll(-1.0f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, controller_->maxFieldOfView);
    // Not over the header, nor while the dinosaur menu covers the gym.
    Scroll(3.0f, {540.0f, 80.0f});
    // The view is at its widest and the scroll is inwards, so a wheel that was not ignored would
    // show at once.
    EXPECT_FLOAT_EQ(camera_->fieldOfView, controller_->maxFieldOfView);
    gameplay_->isDinoMenuActive = true;
    Scroll(3.0f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, controller_->maxFieldOfView);
}

TEST_F(TouchCameraControllerTest, SpreadingTwoFingersZoomsInAndPinchingZoomsOut) {
    Scene& scene = game_.scene();
    // Places two fingers at equal distances either side of x = 540. Their midpoint never moves, so
    // any change of the camera's position would be a false pan.
    const auto touches = [&](float spread, engine::TouchPhase phase) {
        const engine::Touch pair[2] = {
            {1, glm::vec2{540.0f - spread, 800.0f}, glm::vec2{0.0f}, phase},
            {2, glm::vec2{540.0f + spread, 800.0f}, glm::vec2{0.0f}, phase},
        };
        scene.input.BeginFrame();
        scene.input.SetTouches(pair, 2);
        scene.RunFrame(TestGame::kStep);
    };
    touches(100.0f, engine::TouchPhase::Began);
    touches(125.0f, engine::TouchPhase::Moved);
    // Fingers a quarter farther apart: a field of view a fifth smaller.
    EXPECT_NEAR(camera_->fieldOfView, startFieldOfView_ * 0.8f, 1e-3f);
    touches(100.0f, engine::TouchPhase::Moved);
    // Closing from 250 back to 200 scales by 1.25, and 0.8 x 1.25 = 1 restores the start.
    EXPECT_NEAR(camera_->fieldOfView, startFieldOfView_, 1e-3f);
    EXPECT_EQ(Rig(), glm::vec3{0.0f});
    touches(100.0f, engine::TouchPhase::Ended);
}

}  // namespace
}  // namespace tarvokan
