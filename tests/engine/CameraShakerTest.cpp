/*
 * Checks that camera shakes move the live camera by bounded offsets, follow their fade envelope
 * and leave nothing behind. Each test starts shakes with ShakeOnce and advances them with Update,
 * which writes the summed offsets to the camera passed in, or to none when it is null. Offsets are
 * read from the cameras or from the shaker itself, which keeps its own values without a camera.
 * Fixed seeds make the noise repeatable, so amplitude limits and exact comparisons hold from run
 * to run.
 */
#include "engine/CameraShaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/AllocationCounter.h"

namespace tarvokan::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The largest single component, not the vector's length, so the limits in the tests apply per
// axis.
float Largest(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

class CameraShakerTest : public ::testing::Test {
protected:
    CameraShakerTest()
        : object_(registry_, "camera"), other_(registry_, "battleCamera"), camera_(object_), battle_(other_) {}

    // Runs frames for `seconds` and returns the largest position and rotation offsets seen on the camera.
    std::pair<float, float> Run(CameraShaker& shaker, float seconds, Camera* live) {
        float position = 0.0f;
        float rotation = 0.0f;
        for (float t = 0.0f; t < seconds; t += kFrame) {
            shaker.Update(kFrame, live);
            // With no live camera the shaker still advances, but there is nothing to read and both
            // results stay zero.
            if (live == nullptr) continue;
            position = std::max(position, Largest(live->shakePositionOffset));
            rotation = std::max(rotation, Largest(live->shakeRotationOffset));
        }
        return {position, rotation};
    }

    ObjectRegistry registry_;
    SceneObject object_;
    SceneObject other_;
    Camera camera_;
    Camera battle_;
    Random random_{11};
};

TEST_F(CameraShakerTest, AShakeJoltsTheViewThenLeavesItExactlyWhereItWas) {
    CameraShaker shaker(random_);
    shaker.Update(kFrame, &camera_);
    EXPECT_EQ(camera_.shakePositionOffset, glm::vec3(0.0f)) << "no shake, no offset";
    EXPECT_EQ(camera_.shakeRotationOffset, glm::vec3(0.0f));

    // Fade-in plus fade-out is 0.1 + 0.75 = 0.85 s, so the shake is still active after the 0.8 s
    // run and over after 0.1 s more.
    shaker.ShakeOnce(2.0f, 4.0f, 0.1f, 0.75f);
    EXPECT_EQ(shaker.ActiveShakes(), 1);
    const auto [position, rotation] = Run(shaker, 0.8f, &camera_);
    // Magnitude 2: a tenth to a quarter of a world unit and a degree or two, clearly more than a tremor.
    EXPECT_GT(position, 0.05f);
    EXPECT_LT(position, 0.3f);
    EXPECT_GT(rotation, 0.8f);
    EXPECT_LT(rotation, 3.0f);
    EXPECT_EQ(shaker.ActiveShakes(), 1) << "still fading out";

    Run(shaker, 0.1f, &camera_);
    EXPECT_EQ(shaker.ActiveShakes(), 0) << "the slot is free after fade-in plus fade-out";
    EXPECT_EQ(camera_.shakePositionOffset, glm::vec3(0.0f));
    EXPECT_EQ(camera_.shakeRotationOffset, glm::vec3(0.0f));
    EXPECT_EQ(shaker.PositionOffset(), glm::vec3(0.0f));
    EXPECT_EQ(shaker.RotationOffset(), glm::vec3(0.0f));
}

// The same seed draws the same noise: only the envelope differs, rising linearly over the fade-in and
// falling linearly over the fade-out.
TEST_F(CameraShakerTest, AmplitudeRisesOverTheFadeInAndFallsOverTheFadeOut) {
    // Two generators with one seed, one for each shaker: sharing a generator would give the second
    // shake different noise and make the comparison meaningless.
    Random randomA(5);
    Random randomB(5);
    CameraShaker ramped(randomA);
    CameraShaker flat(randomB);
    const float fadeIn = 0.5f;
    const float fadeOut = 1.0f;
    ramped.ShakeOnce(1.0f, 3.0f, fadeIn, fadeOut);
    // Full at once and fading very slowly: the bare noise, for comparison.
    flat.ShakeOnce(1.0f, 3.0f, 0.0f, 1000.0f);
    float age = 0.0f;
    // 85 frames are about 1.42 s, just short of the 1.5 s at which the ramped shake ends. The
    // envelope is 0.5 both at 0.25 s, halfway up the fade-in, and at 1 s, halfway down the
    // fade-out.
    for (int frame = 0; frame < 85; ++frame) {
        age += kFrame;
        ramped.Update(kFrame, nullptr);
        flat.Update(kFrame, nullptr);
        const float expected = age < fadeIn ? age / fadeIn : 1.0f - (age - fadeIn) / fadeOut;
        const float flatEnvelope = 1.0f - age / 1000.0f;
        for (int axis = 0; axis < 3; ++axis) {
            // Even the flat shake has faded a little, to about 0.9986 by the end; dividing that
            // out recovers the noise at full strength.
            const float bare = flat.RotationOffset()[axis] / flatEnvelope;
            EXPECT_NEAR(ramped.RotationOffset()[axis], bare * expected, 1e-4f + 1e-3f * std::fabs(bare))
                << "at " << age << " s, axis " << axis;
        }
    }
}

TEST_F(CameraShakerTest, TheSameSeedShakesTheSameWay) {
    const auto record = [](std::uint64_t seed) {
        Random random(seed);
        CameraShaker shaker(random);
        // The first shake outlasts the 30 frames, while the second ends at 0.3 s, so the record
        // covers both the sum of two shakes and one alone.
        shaker.ShakeOnce(2.0f, 4.0f, 0.1f, 0.5f);
        shaker.ShakeOnce(1.0f, 9.0f, 0.0f, 0.3f);
        std::vector<glm::vec3> offsets;
        for (int frame = 0; frame < 30; ++frame) {
            shaker.Update(kFrame, nullptr);
            offsets.push_back(shaker.PositionOffset());
            offsets.push_back(shaker.RotationOffset());
        }
        return offsets;
    };
    EXPECT_EQ(record(42), record(42));
    EXPECT_NE(record(42), record(43));
}

TEST_F(CameraShakerTest, SwitchingTheLiveCameraClearsTheOneShakenBefore) {
    CameraShaker shaker(random_);
    // No fade-in, so the shake is at full strength from the start and the offsets are well away
    // from zero when the camera changes.
    shaker.ShakeOnce(2.0f, 4.0f, 0.0f, 2.0f);
    Run(shaker, 0.2f, &camera_);
    ASSERT_NE(camera_.shakeRotationOffset, glm::vec3(0.0f));

    shaker.Update(kFrame, &battle_);
    EXPECT_EQ(camera_.shakePositionOffset, glm::vec3(0.0f));
    EXPECT_EQ(camera_.shakeRotationOffset, glm::vec3(0.0f));
    EXPECT_NE(battle_.shakeRotationOffset, glm::vec3(0.0f)) << "the shake goes on, on the new camera";

    shaker.Update(kFrame, nullptr);
    EXPECT_EQ(battle_.shakePositionOffset, glm::vec3(0.0f)) << "no live camera: nothing stays moved";
    EXPECT_EQ(battle_.shakeRotationOffset, glm::vec3(0.0f));
    EXPECT_NE(shaker.RotationOffset(), glm::vec3(0.0f)) << "while the shake still runs";
}

TEST_F(CameraShakerTest, MoreShakesThanSlotsLetTheWeakestGiveWay) {
    CameraShaker shaker(random_);
    for (int i = 0; i < CameraShaker::kMaxShakes + 4; ++i) shaker.ShakeOnce(0.01f, 4.0f, 0.0f, 5.0f);
    EXPECT_EQ(shaker.ActiveShakes(), CameraShaker::kMaxShakes);
    // After 0.5 s of a 5 s fade the weak shakes are still at nine tenths of their strength, so no
    // slot has come free by itself.
    Run(shaker, 0.5f, &camera_);
    // Every slot holds a weak, fading shake: a strong one replaces one of them.
    shaker.ShakeOnce(3.0f, 4.0f, 0.05f, 1.0f);
    EXPECT_EQ(shaker.ActiveShakes(), CameraShaker::kMaxShakes);
    const auto [position, rotation] = Run(shaker, 0.6f, &camera_);
    EXPECT_GT(rotation, 0.5f) << "far more than eight weak shakes together can give";
    EXPECT_GT(position, 0.03f);
    // This brings the total to 6.1 s, past the 5 s fades of the weak shakes and the 1.05 s of the
    // strong one.
    Run(shaker, 5.0f, &camera_);
    EXPECT_EQ(shaker.ActiveShakes(), 0);
    EXPECT_EQ(camera_.shakeRotationOffset, glm::vec3(0.0f));
}

TEST_F(CameraShakerTest, ShakingDoesNotAllocate) {
    CameraShaker shaker(random_);
    // Inside this namespace, testing means tarvokan::testing, which is why GoogleTest's names are
    // written with leading colons. The scope starts after the shaker is built, so only shaking and
    // updating are counted.
    const testing::AllocationScope scope;
    for (int frame = 0; frame < 300; ++frame) {
        // A 0.6 s shake every third of a second keeps shakes overlapping and slots being reused,
        // and the camera change at frame 150 puts the hand-over under the same check.
        if (frame % 20 == 0) shaker.ShakeOnce(2.0f, 4.0f, 0.1f, 0.5f);
        shaker.Update(kFrame, frame < 150 ? &camera_ : &battle_);
    }
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan::engine
