/*
 * Drives a small state machine through Update, triggers and booleans, and checks which state it is
 * in and which hooks ran. The fixture builds the controller and binds the two hooks to calls_, so
 * the order and number of entries there show when events fired. Tests either advance time in
 * frames with Run or take one long Update, and the expected counts follow from the state lengths
 * and event times set in the constructor.
 */
#include "engine/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace tarvokan::engine {
namespace {

// A gym-like controller: an idle loop with a once-only moment of use and a hit on every loop, a
// one-shot attack that returns to idle, and a boolean-driven rest.
class AnimatorTest : public ::testing::Test {
protected:
    // idle lasts 1 s with use at 0.5 s and hit at 0.25 s; the last field of an event says whether
    // it repeats on later loops. The two tired transitions are opposites, so changing that one
    // boolean leads into rest and back out.
    AnimatorTest() : object_(registry_, "model"), animator_(object_) {
        Animator::StateDef& idle = animator_.AddState("idle", 1.0f);
        idle.events.push_back({0.5f, "use", false});
        idle.events.push_back({0.25f, "hit", true});
        animator_.AddState("attack", 0.3f, false).next = "idle";
        animator_.AddState("rest", 0.0f);
        animator_.AddTriggerToState("attack", "attack");
        animator_.AddTransition({"", "rest", "", "tired", true});
        animator_.AddTransition({"rest", "idle", "", "tired", false});
        animator_.AddBool("tired");
        animator_.AddBool("happy");
        animator_.SetHook("use", [this] { calls_.push_back("use"); });
        animator_.SetHook("hit", [this] { calls_.push_back("hit"); });
    }

    void Run(float seconds, float step = 1.0f / 60.0f) {
        // The small margin absorbs rounding in the summed steps: without it, a sum landing just
        // under 0.6 would run a 37th frame instead of 36.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) animator_.Update(step);
    }
    int Count(const std::string& hook) const { return static_cast<int>(std::count(calls_.begin(), calls_.end(), hook)); }

    // Members are built in this order: the object needs the registry, and the animator needs the
    // object.
    ObjectRegistry registry_;
    SceneObject object_;
    Animator animator_;
    std::vector<std::string> calls_;
};

TEST_F(AnimatorTest, EventsFireInOrderAndAOnceOnlyEventOnlyOnThePassAfterEntering) {
    EXPECT_EQ(animator_.State(), "");
    Run(0.6f);
    EXPECT_EQ(animator_.State(), "idle");
    ASSERT_EQ(calls_, (std::vector<std::string>{"hit", "use"}));
    // 3.6 s in all: hits at 0.25, 1.25, 2.25 and 3.25 s, and three finished loops.
    Run(3.0f);
    EXPECT_EQ(Count("use"), 1) << "the moment of use must not repeat on every loop";
    EXPECT_EQ(Count("hit"), 4);
    EXPECT_EQ(animator_.Loops(), 3);

    // Entering the state again is a new start: the moment comes once more.
    animator_.Play("idle");
    Run(0.6f);
    EXPECT_EQ(Count("use"), 2);
}

TEST_F(AnimatorTest, ATriggerEntersAtOnceAndATimedStateMovesOn) {
    animator_.Start();
    Run(0.2f);
    const unsigned entries = animator_.Entries();
    EXPECT_TRUE(animator_.SetTrigger("attack"));
    EXPECT_EQ(animator_.State(), "attack");
    EXPECT_FLOAT_EQ(animator_.TimeInState(), 0.0f);
    EXPECT_EQ(animator_.Entries(), entries + 1);
    // A trigger that no transition takes is dropped, not kept for later.
    EXPECT_FALSE(animator_.SetTrigger("dance"));
    Run(0.25f);
    EXPECT_EQ(animator_.State(), "attack");
    Run(0.1f);
    EXPECT_EQ(animator_.State(), "idle");
}

TEST_F(AnimatorTest, BooleansMoveBetweenStatesAndSetOnlyBoolClearsTheOthers) {
    animator_.SetBool("tired", true);
    EXPECT_EQ(animator_.State(), "rest");
    Run(5.0f);
    EXPECT_EQ(animator_.State(), "rest") << "a state of no length holds";
    EXPECT_EQ(Count("use"), 0);
    // Clearing tired is what lets the transition from rest to idle, which needs it false, be
    // taken; no transition here reads happy.
    animator_.SetOnlyBool("happy");
    EXPECT_FALSE(animator_.GetBool("tired"));
    EXPECT_TRUE(animator_.GetBool("happy"));
    EXPECT_EQ(animator_.State(), "idle");
    animator_.SetBool("unknown", true);
    EXPECT_FALSE(animator_.GetBool("unknown"));
}

TEST_F(AnimatorTest, ALongStepRunsEveryPassItCovers) {
    // One step of 2.6 s covers two whole loops and 0.6 s of a third, so hit comes three times. No
    // Start call is needed, since Update enters the first state itself.
    animator_.Update(2.6f);
    EXPECT_EQ(Count("hit"), 3);
    EXPECT_EQ(Count("use"), 1);
    EXPECT_NEAR(animator_.TimeInState(), 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, AHookThatMovesTheAnimatorEndsThePass) {
    animator_.SetHook("hit", [this] {
        calls_.push_back("hit");
        animator_.SetTrigger("attack");
    });
    // The hit at 0.25 s starts the attack, which is about 0.15 s into its 0.3 s when the run ends
    // and so has not yet returned to idle.
    Run(0.4f);
    EXPECT_EQ(Count("use"), 0) << "the idle pass ended at the hit";
    EXPECT_EQ(animator_.State(), "attack");
}

}  // namespace
}  // namespace tarvokan::engine
