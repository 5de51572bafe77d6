/*
 * Drives small scene components by hand, one Update, LateUpdate or OnSpawned call at a time, and
 * checks the angles, offsets and positions they leave against values worked out beforehand. The
 * components that depend on being seen run in a started TestGame, which supplies the camera and
 * the list of shapes; the others need only a bare object registry. Time steps are passed in as
 * arguments, so the results don't depend on how fast the test runs. The time zone belongs to the
 * whole process, so the clock test sets it before the game is built and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "engine/EulerAngles.h"
#include "engine/LocalTime.h"
#include "engine/WorldShape.h"
#include "harness/TestGame.h"
#include "ui/AnalogClock.h"
#include "ui/LockRotAndPos.h"
#include "ui/LoopingTexture.h"
#include "ui/RotateTowardsGoal.h"
#include "ui/SpinModel.h"

namespace tarvokan {
namespace {

using harness::TestGame;
constexpr float kFrame = 1.0f / 60.0f;

// A shape in the middle of the gym camera's view, for the components that run only while visible.
engine::WorldShape& ShapeInView(Scene& scene, engine::SceneObject& object) {
    // The object is not moved here: it is in view because callers add it at its default position.
    // The shape is also registered in scene.worldShapes, where the SpinModel test looks it up
    // again.
    auto& shape = object.AddComponent<engine::WorldShape>(scene.worldShapes, engine::WorldShapeKind::Box);
    shape.size = glm::vec3(0.5f);
    return shape;
}

// The hour hand turns 30 degrees an hour plus half a degree a minute and is not wrapped at 360: 15
// * 30 + 30 * 0.5 = 465. The minute hand turns 6 degrees a minute.
TEST(AnalogClock, ShowsLocalHoursAndMinutesOnTheHandsZ) {
    EXPECT_FLOAT_EQ(AnalogClock::HourAngle(15, 30), 465.0f);
    EXPECT_FLOAT_EQ(AnalogClock::MinuteAngle(30), 180.0f);

    // The game's clock read in the device's zone: at 15:30 UTC with TZ=UTC.
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the string getenv returned. After this, saved is only
    // compared with null, to tell an unset TZ from an empty one.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    TestGame game(*engine::ParseIso8601("2026-12-24T15:30:00.000Z"));
    game.Start();
    engine::SceneObject& clockObject = game.scene().world->AddChild<engine::SceneObject>("clock");
    engine::SceneObject& hour = clockObject.AddChild<engine::SceneObject>("hour");
    engine::SceneObject& minute = clockObject.AddChild<engine::SceneObject>("minute");
    // Nonzero x and y, so that an update writing the whole vector instead of z alone would show.
    hour.localEulerAngles = glm::vec3(12.0f, 7.0f, 0.0f);
    AnalogClock clock(clockObject, game.scene());
    clock.hourHand = &hour;
    clock.minuteHand = &minute;
    clock.mr = &ShapeInView(game.scene(), clockObject);
    clock.Update(kFrame);
    EXPECT_FLOAT_EQ(hour.localEulerAngles.z, 465.0f);
    EXPECT_FLOAT_EQ(minute.localEulerAngles.z, 180.0f);
    EXPECT_EQ(hour.localEulerAngles.x, 12.0f) << "x and y keep their values";
    EXPECT_EQ(hour.localEulerAngles.y, 7.0f);
    // The hands move on the very minute, and follow a clock set back.
    for (const auto& [at, hourAngle, minuteAngle] : {std::tuple{"2026-12-24T15:30:59.999Z", 465.0f, 180.0f},
                                                     std::tuple{"2026-12-24T15:31:00.000Z", 465.5f, 186.0f},
                                                     std::tuple{"2026-12-24T14:59:59.000Z", 449.5f, 354.0f}}) {
        // Seconds do not count: 15:30:59.999 still gives 465. The last case goes back in time, 14
        // * 30 + 59 * 0.5 = 449.5 and 59 * 6 = 354, so a hand that only moved forward would fail.
        game.scene().clock.FixUtcStart(*engine::ParseIso8601(at));
        clock.Update(kFrame);
        EXPECT_FLOAT_EQ(hour.localEulerAngles.z, hourAngle) << at;
        EXPECT_FLOAT_EQ(minute.localEulerAngles.z, minuteAngle) << at;
    }
    // The last millisecond of the day must be cut down to 23:59, not rounded up to midnight. This
    // has to run before TZ is restored, since the conversion reads the zone.
    const engine::LocalClockTime local = engine::ToLocalTime(*engine::ParseIso8601("2026-12-24T23:59:59.999Z"));
    EXPECT_EQ(local.hour, 23);
    EXPECT_EQ(local.minute, 59);
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(LoopingTexture, ShowsTheWholeCellOnceThenStartsAgainFromZero) {
    TestGame game;
    game.Start();
    engine::SceneObject& object = game.scene().world->AddChild<engine::SceneObject>("track");
    engine::WorldShape& shape = ShapeInView(game.scene(), object);
    LoopingTexture& scroll = object.AddComponent<LoopingTexture>(game.scene());
    scroll.SetEnabled(false);
    scroll.SetEnabled(true);
    // Nothing here hands the shape to the component; it has to find the one on its own object.
    ASSERT_EQ(scroll.Renderer(), &shape);
    // Steps of 0.25 s at 0.5 cells a second: 0.125, 0.25, ... the eighth reaches 1.
    float previous = 0.0f;
    // 0.25 and 0.5 are exact in binary, so eight steps sum to exactly 1 and no rounding can push
    // the restart to a ninth frame.
    for (int frame = 1; frame <= 8; ++frame) {
        scroll.Update(0.25f);
        if (frame < 8) {
            EXPECT_GT(shape.patternOffset.x, previous);
            previous = shape.patternOffset.x;
        }
    }
    EXPECT_FLOAT_EQ(shape.patternOffset.x, 1.0f) << "the frame that reaches 1 still shows it";
    // The offset is at 1 while the timer is already 0, so the offset must be written before the
    // timer is reset. The other way round, the full cell would never be shown.
    EXPECT_FLOAT_EQ(scroll.timer, 0.0f);
    scroll.Update(0.25f);
    EXPECT_FLOAT_EQ(shape.patternOffset.x, 0.125f) << "the next frame starts again from a timer of 0";

    // Out of the camera's view it does not scroll.
    object.localPosition = glm::vec3(500.0f, 0.0f, 0.0f);
    // Held is 0.125; a step that still ran would make it 0.25.
    const float held = shape.patternOffset.x;
    scroll.Update(0.25f);
    EXPECT_FLOAT_EQ(shape.patternOffset.x, held);
}

TEST(SpinModel, TurnsWhileSeenAndResumesFromTheSameAngleWhenSeenAgain) {
    TestGame game;
    game.Start();
    engine::SceneObject& object = game.scene().world->AddChild<engine::SceneObject>("crystal");
    SpinModel spin(object, game.scene());
    spin.mr = &ShapeInView(game.scene(), object);
    for (int i = 0; i < 30; ++i) spin.Update(kFrame);
    EXPECT_NEAR(object.localEulerAngles.y, 10.0f, 1e-3f) << "20 degrees a second for half a second";

    const engine::Camera& camera = *game.scene().gameplayManager->mainCam;
    // Behind the camera, then hidden: no turn either way.
    object.localPosition = camera.Owner().WorldPosition() - camera.Forward() * 5.0f;
    for (int i = 0; i < 30; ++i) spin.Update(kFrame);
    EXPECT_NEAR(object.localEulerAngles.y, 10.0f, 1e-3f);
    // Back in view first, so that the disabled shape is the only thing left that can stop the
    // turn.
    object.localPosition = glm::vec3(0.0f);
    // Takes the newest shape in the scene, which must be the crystal's. Adding another shape after
    // it would make this hide the wrong one.
    engine::WorldShape& shape = *game.scene().worldShapes.All().back();
    shape.enabled = false;
    for (int i = 0; i < 30; ++i) spin.Update(kFrame);
    EXPECT_NEAR(object.localEulerAngles.y, 10.0f, 1e-3f);
    shape.enabled = true;
    // One frame adds 20 / 60, about 0.33 degrees: the time spent unseen is not caught up.
    spin.Update(kFrame);
    EXPECT_NEAR(object.localEulerAngles.y, 10.0f + 20.0f * kFrame, 1e-3f);

    // About its own vertical axis when tipped over: the axis turns with it, the tip stays put.
    object.localEulerAngles = glm::vec3(0.0f, 0.0f, 90.0f);
    // Half a second turns it 10 degrees. About its own axis that leaves the up vector where it
    // was; about the world's vertical the tipped vector would swing by about 0.17, far over the
    // tolerance.
    spin.localSpace = true;
    const glm::vec3 up = object.LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    spin.Update(0.5f);
    EXPECT_NEAR(glm::length(object.LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f) - up), 0.0f, 1e-3f);
}

class RotateTowardsGoalTest : public ::testing::Test {
protected:
    RotateTowardsGoalTest() : parent_(registry_, "parent"), goal_(registry_, "goal") {
        self_ = &parent_.AddChild<engine::SceneObject>("head");
        turn_ = &self_->AddComponent<RotateTowardsGoal>();
        turn_->SetGoalTransform(&goal_);
    }
    float Yaw() const { return self_->localEulerAngles.y; }

    // Must stay declared before parent_ and goal_: both are constructed with it, and members are
    // destroyed in reverse order, so it outlives them.
    engine::ObjectRegistry registry_;
    engine::SceneObject parent_;
    engine::SceneObject goal_;
    engine::SceneObject* self_ = nullptr;
    RotateTowardsGoal* turn_ = nullptr;
};

TEST_F(RotateTowardsGoalTest, TurnsAtFullSpeedFarOffThenSlowsAndStopsExactlyOnTheGoal) {
    // Straight behind: 180 degrees, turning at turnSpeed (a sign of 0 counts as +).
    goal_.localPosition = glm::vec3(0.0f, 0.0f, -10.0f);
    // 50 degrees in 0.1 s means a full speed of 500 degrees a second.
    turn_->LateUpdate(0.1f);
    EXPECT_NEAR(Yaw(), 50.0f, 1e-3f);
    // Inside fallOffAngle it slows in proportion: 130 degrees off is still full speed, 60 off is 2/3.
    turn_->LateUpdate(0.1f);
    EXPECT_NEAR(Yaw(), 100.0f, 1e-3f);
    // From 100 there are 80 degrees left, inside the 90 of the fall-off, so the step is 80 / 90 of
    // 50, about 44.4, and the yaw becomes 144.4.
    turn_->LateUpdate(0.1f);
    EXPECT_NEAR(Yaw(), 100.0f + 80.0f / 90.0f * 50.0f, 1e-2f);
    float last = Yaw();
    // Each step now covers 50 / 90 of what is left, so the gap shrinks to 4 / 9 of itself and
    // closes without crossing the goal. With steps longer than 90 / 500 = 0.18 s, the same
    // proportion would carry it past.
    for (int i = 0; i < 200; ++i) {
        turn_->LateUpdate(0.1f);
        EXPECT_LE(Yaw(), 180.0f + 1e-3f) << "never past the goal";
        EXPECT_GE(Yaw(), last - 1e-4f);
        last = Yaw();
    }
    EXPECT_NEAR(Yaw(), 180.0f, 0.01f);
    // A goal to the left turns the other way.
    goal_.localPosition = glm::vec3(-10.0f, 0.0f, 0.0f);
    // The goal now lies at yaw 270, 90 degrees from 180. That is the very edge of the fall-off,
    // where speed is still full: 500 * 0.05 = 25.
    turn_->LateUpdate(0.05f);
    EXPECT_NEAR(Yaw(), 180.0f + 25.0f, 1e-3f);
}

TEST_F(RotateTowardsGoalTest, AGoalStraightAboveOrBelowGivesNoTurn) {
    self_->localEulerAngles = glm::vec3(0.0f, 30.0f, 0.0f);
    turn_->SetEnabled(false);
    turn_->SetEnabled(true);
    for (const float height : {10.0f, -3.0f}) {
        // The tiny z leaves a sideways offset that is not quite zero, so a check for exactly zero
        // would not be enough. Taken as a direction it points to yaw 0 and would pull the head
        // away from 30.
        goal_.localPosition = glm::vec3(0.0f, height, 0.0004f);
        turn_->LateUpdate(0.5f);
        EXPECT_EQ(Yaw(), 30.0f);
    }
    // A null goal is allowed and leaves the yaw as it is.
    turn_->SetGoalTransform(nullptr);
    turn_->LateUpdate(0.5f);
    EXPECT_EQ(Yaw(), 30.0f);
}

TEST(LockRotAndPos, PinsTheLockedAxesAndKeepsTheOthers) {
    engine::ObjectRegistry registry;
    engine::SceneObject item(registry, "slash");
    engine::SceneObject& effect = item.AddChild<engine::SceneObject>("effect");
    LockRotAndPos& lock = item.AddComponent<LockRotAndPos>();
    lock.effect = &effect;
    lock.lockPosY = true;
    lock.posY = 0.0f;
    lock.lockRotX = true;
    lock.lockRotZ = true;
    item.localPosition = glm::vec3(3.0f, 2.5f, -1.0f);
    item.localEulerAngles = glm::vec3(35.0f, 60.0f, -20.0f);
    // Called by hand, as no pool spawns the item here. The pose is set first because the locks
    // apply to whatever pose the item has at this call: y drops from 2.5 to 0 while x and z stay.
    lock.OnSpawned();
    EXPECT_EQ(item.WorldPosition(), glm::vec3(3.0f, 0.0f, -1.0f));
    const glm::vec3 euler = engine::EulerFromRotation(item.WorldRotation());
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    // The kept y is the one of the whole rotation, read back in the scene's order.
    EXPECT_NEAR(euler.y, engine::EulerFromRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)) *
                                                   glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)) *
                                                   glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 0, 1)))
                             .y,
                1e-3f);
    EXPECT_TRUE(effect.ActiveSelf());
}

TEST(EulerFromRotation, ReadsBackTheScenesOwnAngles) {
    engine::ObjectRegistry registry;
    engine::SceneObject object(registry, "o");
    // x stays within 90 degrees either way because one rotation can be written with different
    // angles: x 100, y 0, z 0 is also x 80, y 180, z 180. Comparing axis by axis works only for
    // angles in the form the read-back returns.
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-80, 170, -10}, {10, -120, 175}};
    for (const glm::vec3& angles : cases) {
        object.localEulerAngles = angles;
        const glm::vec3 back = engine::EulerFromRotation(object.LocalRotation());
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(back[axis], angles[axis], 1e-2f) << axis;
    }
}

}  // namespace
}  // namespace tarvokan
