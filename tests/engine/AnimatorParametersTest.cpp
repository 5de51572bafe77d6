#include <gtest/gtest.h>

#include "engine/AnimatorParameters.h"
#include "engine/Widget.h"

namespace tarvokan::engine {
namespace {

// Two switches on one controller, as a settings screen has them.
class DrivenToggles : public ::testing::Test {
protected:
    DrivenToggles()
        : holder_(registry_, "screen"),
          parameters_(holder_.AddComponent<AnimatorParameters>()),
          a_(holder_.AddChild<Toggle>("a")),
          b_(holder_.AddChild<Toggle>("b")) {
        parameters_.AddBool("A", true);
        parameters_.AddBool("B", true);
        parameters_.AddTrigger("init");
        for (auto [toggle, name] : {std::pair{&a_, "A"}, std::pair{&b_, "B"}}) {
            toggle->parameters = &parameters_;
            toggle->isOnParameter = name;
            toggle->snapTrigger = "init";
            toggle->slideSeconds = 0.2f;
        }
    }
    void Step(float seconds) {
        a_.Animate(seconds);
        b_.Animate(seconds);
    }

    ObjectRegistry registry_;
    SceneObject holder_;
    AnimatorParameters& parameters_;
    Toggle& a_;
    Toggle& b_;
};

TEST_F(DrivenToggles, AKnobSlidesOverItsTimeAndTurnsBackFromWhereItIs) {
    parameters_.SetBool("A", false);
    Step(0.05f);
    EXPECT_FALSE(a_.isOn);
    EXPECT_NEAR(a_.KnobPosition(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(b_.KnobPosition(), 1.0f);
    // Back on a quarter of the way: a quarter to go, not the whole track.
    parameters_.SetBool("A", true);
    Step(0.025f);
    EXPECT_NEAR(a_.KnobPosition(), 0.875f, 1e-5f);
    Step(0.025f);
    EXPECT_FLOAT_EQ(a_.KnobPosition(), 1.0f);
    // A long frame ends the slide, never passes the end.
    parameters_.SetBool("A", false);
    Step(5.0f);
    EXPECT_FLOAT_EQ(a_.KnobPosition(), 0.0f);
}

TEST_F(DrivenToggles, EveryReaderSeesATriggerOnceAndSnapsWithoutSliding) {
    parameters_.SetBool("A", false);
    parameters_.SetBool("B", false);
    ASSERT_TRUE(parameters_.SetTrigger("init"));
    Step(0.01f);
    EXPECT_FLOAT_EQ(a_.KnobPosition(), 0.0f);
    EXPECT_FLOAT_EQ(b_.KnobPosition(), 0.0f);
    // Seen: the next change slides again.
    parameters_.SetBool("A", true);
    Step(0.1f);
    EXPECT_NEAR(a_.KnobPosition(), 0.5f, 1e-5f);
}

TEST_F(DrivenToggles, UndeclaredNamesChangeNothing) {
    EXPECT_FALSE(parameters_.SetBool("C", false));
    EXPECT_FALSE(parameters_.SetTrigger("reset"));
    EXPECT_EQ(parameters_.FindBool("C"), nullptr);
    EXPECT_FALSE(parameters_.GetBool("C"));
    EXPECT_EQ(parameters_.TriggerCount("reset"), 0u);
    // A switch bound to a name the controller lacks keeps its own state.
    a_.isOnParameter = "C";
    a_.isOn = false;
    Step(0.2f);
    EXPECT_FALSE(a_.isOn);
    EXPECT_FLOAT_EQ(a_.KnobPosition(), 0.0f);
}

TEST(Toggle, AFreeSwitchSlidesToItsOwnStateAndAZeroTimeJumps) {
    ObjectRegistry registry;
    Toggle toggle(registry, "t");
    toggle.isOn = false;
    // Drawn with no step, the knob shows the state at once; a step slides it from where it was.
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 0.0f);
    toggle.Animate(0.075f);
    EXPECT_NEAR(toggle.KnobPosition(), 0.5f, 1e-5f);
    toggle.slideSeconds = 0.0f;
    toggle.isOn = true;
    toggle.Animate(0.0f);
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 1.0f);
}

}  // namespace
}  // namespace tarvokan::engine
