/*
 * Builds chains of calls and waits on a SequenceRunner and steps them by hand with Update,
 * checking on which Update each call runs. Begin ties a chain to an owner object, the builder
 * collects steps, and Start runs the leading calls and returns a handle for asking about or
 * stopping the chain. Later calls run inside Update, once the wait before them is over. The tests
 * also cover what ends a chain early: a stop by handle or owner, and an owner that is switched off
 * or destroyed. Callbacks capture locals by reference, so those locals must live until the chain
 * has finished or been stopped.
 */
#include "engine/Sequences.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace tarvokan::engine {
namespace {

// Gives each test a fresh runner without a frame clock, so time moves by the deltas passed to
// Update alone, plus an active owner under a root.
class SequenceTest : public ::testing::Test {
protected:
    // Updates until `done` turns true; returns how many Updates that took (0 if it never did).
    int UpdatesUntil(const bool& done, float delta, int limit = 100) {
        // Counted from 1, so the result is the number of Updates made and 0 is left free to mean
        // that the limit ran out.
        for (int update = 1; update <= limit; ++update) {
            sequences.Update(delta, delta);
            if (done) return update;
        }
        return 0;
    }

    // Declared first because the runner and the objects are built with a reference to it; members
    // are destroyed in reverse, so it also outlives them.
    ObjectRegistry registry;
    SequenceRunner sequences{registry};
    SceneObject root{registry, "root"};
    SceneObject& owner = root.AddChild<SceneObject>("owner");
};

TEST_F(SequenceTest, LeadingCallsRunAtOnceAndTheRestAfterTheWait) {
    std::vector<std::string> log;
    log.reserve(8);
    const SequenceHandle h = sequences.Begin(owner)
                                 .Call([&log] { log.push_back("a"); })
                                 .Call([&log] { log.push_back("b"); })
                                 .Wait(0.5f)
                                 .Call([&log] { log.push_back("c"); })
                                 .Call([&log] { log.push_back("d"); })
                                 .Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(sequences.IsRunning(h));
    // The delta equals the wait exactly, which is enough to end it. Both calls behind the wait run
    // in this one Update, and the sequence is gone by the time it returns.
    sequences.Update(0.5f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(sequences.IsRunning(h));
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, AWaitEndsOnTheFirstUpdateThatReachesItsTime) {
    struct Case {
        float seconds;
        float delta;
        int expectedUpdates;
    };
    const Case cases[] = {
        {1.0f, 0.25f, 4},  // exactly reached on the fourth
        {1.0f, 0.3f, 4},   // passed on the fourth
        {0.25f, 1.0f, 1},  // one long frame
        {0.0f, 0.25f, 1},  // a zero wait still waits for the next Update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.delta);
        bool done = false;
        // The callback writes to this round's own flag. The round ends with the sequence finished,
        // so no later Update can write to a flag that has gone out of scope.
        sequences.Begin(owner).Wait(c.seconds).Call([&done] { done = true; }).Start();
        EXPECT_FALSE(done);
        EXPECT_EQ(UpdatesUntil(done, c.delta), c.expectedUpdates);
    }
}

TEST_F(SequenceTest, AWaitBegunInAnUpdateDoesNotCountThatUpdate) {
    int first = 0;
    int second = 0;
    sequences.Begin(owner).Wait(0.1f).Call([&first] { ++first; }).Wait(0.1f).Call([&second] { ++second; }).Start();
    // A one-second frame ends the first wait; the second begins there and needs another Update.
    sequences.Update(1.0f, 1.0f);
    // The 0.9 s left over from the first wait are not carried into the second, though they would
    // cover it nine times.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    sequences.Update(1.0f, 1.0f);
    EXPECT_EQ(second, 1);
}

TEST_F(SequenceTest, ASequenceStartedByAStepWaitsForTheNextUpdate) {
    bool inner = false;
    sequences.Begin(owner)
        .Wait(0.0f)
        .Call([&] { sequences.Begin(owner).Wait(0.0f).Call([&inner] { inner = true; }).Start(); })
        .Start();
    sequences.Update(0.25f, 0.25f);
    EXPECT_FALSE(inner);
    // The outer sequence has finished, so the one still running is the inner one, begun in the
    // middle of the Update. Its wait of zero was not served by that same Update.
    EXPECT_EQ(sequences.RunningCount(), 1);
    sequences.Update(0.25f, 0.25f);
    EXPECT_TRUE(inner);
}

// With the frame clock, a sequence started earlier in the same frame (say by a click) does not count
// that frame's Update: a wait never ends in the frame it began.
TEST_F(SequenceTest, WithTheFrameClockAWaitIgnoresTheFrameItBeganIn) {
    Clock clock;
    SequenceRunner clocked(registry, &clock);
    bool done = false;
    // The frame order matters here: the clock advances, then the sequence begins, then the runner
    // updates. The runner can tell from the clock that this frame's 0.25 s had passed before the
    // wait began, so the first Update leaves it whole and the second ends it.
    clock.Advance(0.25f);
    clocked.Begin(owner).Wait(0.25f).Call([&done] { done = true; }).Start();
    clocked.Update(0.25f, 0.25f);
    EXPECT_FALSE(done);
    clock.Advance(0.25f);
    clocked.Update(0.25f, 0.25f);
    EXPECT_TRUE(done);

    // Started after the runner's Update (late in the frame), it counts the next frame.
    bool late = false;
    // The clock has not moved since the last Update, so nothing is left over to ignore and the
    // next 0.25 s count in full.
    clocked.Begin(owner).Wait(0.25f).Call([&late] { late = true; }).Start();
    clock.Advance(0.25f);
    clocked.Update(0.25f, 0.25f);
    EXPECT_TRUE(late);
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextUpdateAndRunsTheRestWhenTrue) {
    int checks = 0;
    bool open = false;
    bool done = false;
    sequences.Begin(owner)
        .WaitUntil([&] {
            ++checks;
            return open;
        })
        .Call([&done] { done = true; })
        .Start();
    // Start does not ask the condition. After that it is asked once per Update: twice while
    // closed, then a third time, when it turns true and the call behind it runs in the same
    // Update.
    EXPECT_EQ(checks, 0);
    sequences.Update(0.1f, 0.1f);
    sequences.Update(0.1f, 0.1f);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(done);
    open = true;
    sequences.Update(0.1f, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 3);
}

TEST_F(SequenceTest, UnscaledWaitsUseTheUnscaledDelta) {
    bool scaled = false;
    bool unscaled = false;
    sequences.Begin(owner).Wait(0.5f).Call([&scaled] { scaled = true; }).Start();
    sequences.Begin(owner).WaitUnscaled(0.5f).Call([&unscaled] { unscaled = true; }).Start();
    // The first argument is the scaled delta, the second the unscaled one. A scaled delta of zero
    // is what a stopped game time looks like: the plain wait stands still while the unscaled one
    // gets its full 0.5 s.
    sequences.Update(0.0f, 0.5f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
}

TEST_F(SequenceTest, LosingTheOwnerStopsItsSequences) {
    // The act receives the parent and the victim, in that order, and may destroy the victim.
    struct Case {
        const char* name;
        std::function<void(SceneObject& root, SceneObject& owner)> act;
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject&, SceneObject& o) { o.SetActive(false); }},
        {"deactivated and reactivated in one frame",
         [](SceneObject&, SceneObject& o) {
             // The victim is active again before any Update, so checking its state at the next
             // Update would miss the change; the sequences must end all the same.
             o.SetActive(false);
             o.SetActive(true);
         }},
        {"parent deactivated", [](SceneObject& r, SceneObject&) { r.SetActive(false); }},
        {"destroyed", [](SceneObject& r, SceneObject& o) { r.DestroyChild(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, because the acts leave objects inactive or destroyed.
        SceneObject& parent = root.AddChild<SceneObject>("parent");
        SceneObject& victim = parent.AddChild<SceneObject>("victim");
        int calls = 0;
        const SequenceHandle a = sequences.Begin(victim).Wait(0.1f).Call([&calls] { ++calls; }).Start();
        // Its condition is true from the start and the other wait is far shorter than the Update
        // below, so either call would run if its sequence had survived.
        const SequenceHandle b =
            sequences.Begin(victim).WaitUntil([] { return true; }).Call([&calls] { ++calls; }).Start();
        // In the last case the victim reference is dead after this, so only the handles are used
        // from here on.
        c.act(parent, victim);
        // Asked before any Update: the handle must already report the loss.
        EXPECT_FALSE(sequences.IsRunning(a));
        sequences.Update(1.0f, 1.0f);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(sequences.IsRunning(b));
        EXPECT_EQ(sequences.RunningCount(), 0);
        root.DestroyChild(parent);
    }
}

TEST_F(SequenceTest, AnInactiveOwnerRefusesToStartASequence) {
    owner.SetActive(false);
    bool called = false;
    // With an active owner the leading call would run inside Start. Here Start refuses the whole
    // chain before its first step, so no part of it takes effect.
    const SequenceHandle h = sequences.Begin(owner).Call([&called] { called = true; }).Wait(0.1f).Start();
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(called);
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, OneOwnerRunsSeveralSequencesIndependently) {
    std::vector<int> order;
    order.reserve(8);
    const SequenceHandle slow = sequences.Begin(owner).Wait(0.5f).Call([&order] { order.push_back(2); }).Start();
    const SequenceHandle fast = sequences.Begin(owner).Wait(0.25f).Call([&order] { order.push_back(1); }).Start();
    SceneObject& other = root.AddChild<SceneObject>("other");
    const SequenceHandle elsewhere = sequences.Begin(other).Wait(5.0f).Start();
    EXPECT_EQ(sequences.RunningCount(), 3);
    sequences.Update(0.25f, 0.25f);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(sequences.IsRunning(slow));
    EXPECT_FALSE(sequences.IsRunning(fast));
    sequences.Begin(owner).Wait(1.0f).Start();
    // The fast sequence has already finished, so two are left for this owner: the slow one and the
    // one just begun. The count returned covers those, and the other object's sequence runs on.
    EXPECT_EQ(sequences.StopAll(owner.Id()), 2);
    sequences.Update(1.0f, 1.0f);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(sequences.IsRunning(elsewhere));
}

TEST_F(SequenceTest, StepsMayStopTheirOwnOrAnotherSequence) {
    int after = 0;
    SequenceHandle self;
    SequenceHandle victim;
    // The callback reads both handles through references, and they are filled in only after it is
    // built. The leading wait makes this work: the call cannot run before the Update below, when
    // both are set.
    self = sequences.Begin(owner)
               .Wait(0.1f)
               .Call([&] {
                   sequences.Stop(self);
                   sequences.Stop(victim);
               })
               .Call([&after] { ++after; })
               .Wait(0.1f)
               .Call([&after] { ++after; })
               .Start();
    victim = sequences.Begin(owner).Wait(0.1f).Call([&after] { ++after; }).Start();
    // Both waits are due in this Update. Stopping itself must also cut off the call right behind,
    // which no wait separates, and the victim must not run although its time has come.
    sequences.Update(0.1f, 0.1f);
    sequences.Update(0.1f, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(sequences.IsRunning(self));
    EXPECT_FALSE(sequences.IsRunning(victim));
    // Stopping a finished or stale handle is harmless.
    sequences.Stop(self);
    sequences.Stop(SequenceHandle{});
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, StaleHandlesDoNotReachTheSequenceThatReusedTheSlot) {
    const SequenceHandle first = sequences.Begin(owner).Wait(1.0f).Start();
    sequences.Stop(first);
    bool done = false;
    const SequenceHandle second = sequences.Begin(owner).Wait(0.1f).Call([&done] { done = true; }).Start();
    EXPECT_EQ(first.index, second.index);
    // Both handles have the same index, so the index alone cannot decide: the old handle must be
    // told apart from the new one and do nothing.
    sequences.Stop(first);
    EXPECT_TRUE(sequences.IsRunning(second));
    sequences.Update(0.1f, 0.1f);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, OnlyCallsFinishAtStart) {
    int calls = 0;
    const SequenceHandle h = sequences.Begin(owner).Call([&calls] { ++calls; }).Call([&calls] { ++calls; }).Start();
    EXPECT_EQ(calls, 2);
    // With no wait in the chain everything runs inside Start, and the handle it returns is already
    // finished.
    EXPECT_FALSE(sequences.IsRunning(h));
}

TEST(SequenceDeathTest, TooManyStepsIsAProgrammingError) {
    ObjectRegistry registry;
    SequenceRunner sequences(registry);
    SceneObject owner(registry, "owner");
    // The block runs in a child process, so its abort does not end the test run. The loop adds
    // kMaxSteps + 1 waits, one more than fits, and the text is matched against the child's error
    // output.
    EXPECT_DEATH(
        {
            SequenceRunner::Builder builder = sequences.Begin(owner);
            for (int i = 0; i <= SequenceRunner::kMaxSteps; ++i) builder.Wait(0.1f);
        },
        "more than 12 steps");
}

TEST_F(SequenceTest, SteadyStateUpdatesAndStartingIntoFreeSlotsDoNotAllocate) {
    sequences.Reserve(16);
    int calls = 0;
    bool gate = false;
    const auto startRound = [&] {
        for (int i = 0; i < 4; ++i) {
            sequences.Begin(owner)
                .Call([&calls] { ++calls; })
                .Wait(0.2f)
                .Call([&calls] { ++calls; })
                .WaitUnscaled(0.1f)
                .WaitUntil([&gate] { return gate; })
                .Call([&calls] { ++calls; })
                .Start();
        }
    };
    // A first round outside the measurement, so whatever storage the runner sets up on first use
    // is there before counting starts. Its 30 frames make half a second, more than the 0.3 s of
    // waits, and the open gate lets all four finish.
    startRound();
    gate = true;
    for (int i = 0; i < 30; ++i) sequences.Update(1.0f / 60.0f, 1.0f / 60.0f);
    ASSERT_EQ(sequences.RunningCount(), 0);

    // Counts from here until it is read below, so it covers building the chains and their
    // callbacks, starting them, and the Updates.
    const testing::AllocationScope scope;
    // Closed for the 30 frames, so the four sequences get through both waits and are then held,
    // which measures the repeated asking as well. Three more frames with the gate open finish
    // them.
    gate = false;
    startRound();
    for (int i = 0; i < 30; ++i) sequences.Update(1.0f / 60.0f, 1.0f / 60.0f);
    gate = true;
    for (int i = 0; i < 3; ++i) sequences.Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(scope.Allocations(), 0);
    // Two rounds of four sequences with three calls each.
    EXPECT_EQ(calls, 24);
    EXPECT_EQ(sequences.RunningCount(), 0);
}

}  // namespace
}  // namespace tarvokan::engine
