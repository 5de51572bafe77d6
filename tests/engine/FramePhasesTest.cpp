/*
 * Checks that a frame's steps run phase by phase, and within a phase in the order they were added.
 * The fixture's steps append letters to one string, so a single comparison shows both which steps
 * ran and in what order. The second test ties a step to a component and switches that component
 * off and on between runs.
 */
#include "engine/FramePhases.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/AllocationCounter.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {
namespace {

class Gate final : public Component {
public:
    using Component::Component;
};

class FramePhasesTest : public ::testing::Test {
protected:
    void SetUp() override { registry.EnableAll(); }

    // A step that writes its letter, and the frame's times once, into `ran`.
    FramePhases::Step Writes(char letter) {
        return [this, letter](const FrameTime& time) {
            ran += letter;
            seen = time;
        };
    }

    // Declared before `root`, which takes it by reference and so must be built after it and
    // destroyed before it.
    ObjectRegistry registry;
    SceneObject root{registry, "root"};
    Gate& gate = root.AddComponent<Gate>();
    FramePhases phases;
    std::string ran;
    FrameTime seen;
};

TEST_F(FramePhasesTest, PhasesRunInTheirOrderWhateverOrderTheyWereFilledInAndStepsInTheirOwn) {
    phases.Add(FramePhase::Commit, Writes('e'));
    phases.Add(FramePhase::Late, Writes('d'));
    phases.Add(FramePhase::Simulation, Writes('b'));
    phases.Add(FramePhase::Input, Writes('a'));
    phases.Add(FramePhase::Simulation, Writes('B'));
    phases.Add(FramePhase::Presentation, Writes('c'));
    phases.Add(FramePhase::Input, Writes('A'));
    // The two times differ, so a mix-up would show, and both are exact in binary, so EXPECT_EQ is
    // enough.
    phases.Run(FrameTime{0.5f, 0.25f});
    EXPECT_EQ(ran, "aAbBcde");
    EXPECT_EQ(seen.delta, 0.5f);
    EXPECT_EQ(seen.unscaled, 0.25f);
}

TEST_F(FramePhasesTest, AGatedStepRunsOnlyWhileItsComponentIsEnabledAndARunAllocatesNothing) {
    phases.Add(FramePhase::Input, Writes('a'));
    phases.AddWhileEnabled(FramePhase::Input, gate, Writes('g'));
    phases.Add(FramePhase::Late, Writes('z'));
    phases.Run(FrameTime{});
    EXPECT_EQ(ran, "agz");
    gate.SetEnabled(false);
    ran.clear();
    // Room for the letters is taken before the scope opens, so the steps' own appends cannot count
    // as allocations of the run.
    ran.reserve(8);
    {
        testing::AllocationScope scope;
        phases.Run(FrameTime{});
        EXPECT_EQ(scope.Allocations(), 0);
    }
    EXPECT_EQ(ran, "az");
    root.SetActive(true);
    gate.SetEnabled(true);
    ran.clear();
    phases.Run(FrameTime{});
    EXPECT_EQ(ran, "agz");
}

}  // namespace
}  // namespace tarvokan::engine
