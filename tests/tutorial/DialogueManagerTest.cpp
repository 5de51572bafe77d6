/*
 * Drives a DialogueManager frame by frame through DialogueRig and checks it from outside: its
 * public flags and index, the continue arrow, the text on the line and the calls its listener
 * hears. A test normally sets the lines with Say, starts them with PlayCurrentTutorialText, moves
 * time on with Frame, Frames, Tap or RunUntilShown, then compares TakeCalls with what it expects.
 * TakeCalls empties the list, so a comparison covers just the calls since the one before, and a
 * bare TakeCalls drops the calls of the setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AllocationCounter.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/DialogueRig.h"

namespace tarvokan {
namespace {

using testing::DialogueRig;
using Calls = std::vector<std::string>;

enum class State { Idle, Reading, WaitingForNext, WaitingForExit, Ended };

// The states are compared as text so that a failure prints "reading" rather than a bare enum
// value.
const char* Name(State state) {
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Reading:
            return "reading";
        case State::WaitingForNext:
            return "waiting for next";
        case State::WaitingForExit:
            return "waiting for exit";
        case State::Ended:
            return "ended";
    }
    return "?";
}

// The state as the flags and the continue arrow show it.
State StateOf(const DialogueRig& rig) {
    // The order of the checks matters. inDialogue stays true after a dialogue has ended, so Ended
    // is what remains when no other state fits. The arrow separates the last two: it is up while
    // the last line waits for the tap that leaves, and down afterwards.
    const DialogueManager& manager = *rig.manager;
    if (!manager.inDialogue) return State::Idle;
    if (manager.isReading) return State::Reading;
    if (manager.nextDialogue) return State::WaitingForNext;
    if (manager.canExit && rig.arrow->ActiveSelf()) return State::WaitingForExit;
    return State::Ended;
}

// GoogleTest builds a new fixture for each test, so no test sees another's rig. Cases looped over
// inside one test do share it, and start from whatever the case before left.
class DialogueManagerTest : public ::testing::Test {
protected:
    // Replaces the lines in place. The guide already points at rig_.data, so no rewiring is
    // needed, but nothing is read until a dialogue is started or moves on.
    void Say(std::vector<std::string> lines) { rig_.data.conversationBlock = std::move(lines); }
    // The calls made since the last look.
    Calls TakeCalls() { return std::exchange(rig_.listener.calls, {}); }

    DialogueRig rig_;
};

// The rows are one continuous story on one rig: each starts where the row above stopped, so
// inserting or moving a row changes what the later ones must expect.
TEST_F(DialogueManagerTest, ADialogueWalksThroughEveryStateWithItsCalls) {
    Say({"one", "<b>two</b>", "three"});
    enum class Do { Nothing, Tap, Play, RunUntilShown };
    struct Row {
        const char* what;
        Do action;
        State state;
        Calls calls;
        int dialogueIndex;
        bool arrowShown;
        // The full text of the line, with its formatting tags, even while it is still being read:
        // the reveal limits the visible letters and leaves the text whole.
        const char* shown;
    };
    const Row rows[] = {
        {"a tap before any dialogue", Do::Tap, State::Idle, {}, 0, false, ""},
        {"the tutorial starts it", Do::Play, State::Reading, {}, 0, false, "one"},
        {"line 0 is shown", Do::RunUntilShown, State::WaitingForNext, {"step 0"}, 1, true, "one"},
        {"a tap reads line 1", Do::Tap, State::Reading, {"begin 1"}, 1, false, "<b>two</b>"},
        {"line 1 is shown", Do::RunUntilShown, State::WaitingForNext, {"step 1"}, 2, true, "<b>two</b>"},
        {"a tap reads the last line", Do::Tap, State::Reading, {"begin 2"}, 2, false, "three"},
        {"the last line is shown", Do::RunUntilShown, State::WaitingForExit, {}, 2, true, "three"},
        {"a tap leaves", Do::Tap, State::Ended, {"complete"}, 2, false, "three"},
        {"a later tap leaves again", Do::Tap, State::Ended, {"complete"}, 2, false, "three"},
        {"and again", Do::Tap, State::Ended, {"complete"}, 2, false, "three"},
        {"waiting taps nothing else", Do::Nothing, State::Ended, {}, 2, false, "three"},
        {"the tutorial starts it again", Do::Play, State::Reading, {}, 0, false, "one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        switch (row.action) {
            case Do::Nothing:
                rig_.Frames(30);
                break;
            case Do::Tap:
                rig_.Tap();
                break;
            case Do::Play:
                // With true the last line waits for a tap before the dialogue completes.
                rig_.manager->PlayCurrentTutorialText(true);
                break;
            case Do::RunUntilShown:
                rig_.RunUntilShown();
                break;
        }
        EXPECT_STREQ(Name(StateOf(rig_)), Name(row.state));
        EXPECT_EQ(TakeCalls(), row.calls);
        EXPECT_EQ(rig_.manager->dialogueIndex, row.dialogueIndex);
        EXPECT_EQ(rig_.arrow->ActiveSelf(), row.arrowShown);
        EXPECT_EQ(rig_.line->text, row.shown);
    }
}

TEST_F(DialogueManagerTest, WithoutExitTheLastLineEndsTheDialogueAsSoonAsItIsShown) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Calls callsBeforeLastLine;
    };
    const Case cases[] = {
        {"one line", {"Hi!"}, {}},
        {"three lines", {"a", "b", "c"}, {"step 0", "begin 1", "step 1", "begin 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Say(c.lines);
        // Only TakeCalls empties what it reads; this list would otherwise still hold the entry of
        // the case before.
        rig_.listener.readingAtComplete.clear();
        rig_.manager->PlayCurrentTutorialText(false);
        // Shows and taps past all lines but the last. One line gives no turns and so no calls;
        // three lines give two turns, ending with "begin 2".
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) {
            rig_.RunUntilShown();
            rig_.Tap();
        }
        EXPECT_EQ(TakeCalls(), c.callsBeforeLastLine);
        rig_.RunUntilShown();
        EXPECT_EQ(TakeCalls(), Calls{"complete"});
        // The end is told while the line still counts as being read.
        EXPECT_EQ(rig_.listener.readingAtComplete, std::vector<bool>{true});
        EXPECT_FALSE(rig_.manager->isReading);
        EXPECT_FALSE(rig_.arrow->ActiveSelf());
        // Ending does not clear inDialogue, which is why StateOf reports such a dialogue as Ended
        // and not Idle.
        EXPECT_TRUE(rig_.manager->inDialogue);

        // Nothing waits for a tap any more.
        rig_.Tap();
        rig_.Tap();
        EXPECT_EQ(TakeCalls(), Calls{});
    }
}

TEST_F(DialogueManagerTest, ATapDuringALineShowsItWholeAndGoesNoFurther) {
    Say({"<emotion=surprised>A long first line <emotion=wince>to skip", "second"});
    rig_.manager->PlayCurrentTutorialText(true);
    // Long enough to be under way, short enough that the line is far from shown when the tap
    // comes.
    rig_.Frames(10);
    ASSERT_EQ(rig_.ShownFace(), 1);
    rig_.Tap();
    EXPECT_EQ(TakeCalls(), Calls{"step 0"});
    EXPECT_STREQ(Name(StateOf(rig_)), Name(State::WaitingForNext));
    // No limit on the visible letters is left, so the whole line shows.
    EXPECT_EQ(rig_.line->maxVisibleCharacters, -1);
    // The later face, although the reveal never reached its tag.
    EXPECT_EQ(rig_.ShownFace(), 2);

    // Moving on takes a second tap, since the first was spent on finishing the line.
    rig_.Tap();
    EXPECT_EQ(TakeCalls(), Calls{"begin 1"});
    EXPECT_EQ(rig_.line->text, "second");
}

TEST_F(DialogueManagerTest, OnlyATouchThatBeginsIsATap) {
    // The second line must outlast the hold. If the held button counted as further taps, one of
    // them would finish this line and add "step 1" to the calls.
    Say({"a", "a second line that takes seconds to reveal"});
    rig_.manager->PlayCurrentTutorialText(true);
    rig_.RunUntilShown();
    TakeCalls();
    // Pressed and held for a second: one tap, when it began.
    for (int i = 0; i < 60; ++i) rig_.Frame(true);
    rig_.Frame(false);
    EXPECT_EQ(TakeCalls(), Calls{"begin 1"});
    EXPECT_TRUE(rig_.manager->isReading);
}

TEST_F(DialogueManagerTest, ANewDialogueStartedMidLineLeavesNoStaleCallFromTheOldOne) {
    Say({"the first dialogue's line", "its second"});
    rig_.manager->PlayCurrentTutorialText(true);
    rig_.Frames(5);
    ASSERT_TRUE(rig_.manager->isReading);

    // The guide keeps a pointer to this data, so it has to stay alive while the frames below run.
    DialogueData other{{"Bye"}};
    rig_.guide->dialogue = &other;
    rig_.manager->PlayCurrentTutorialText(false);
    rig_.RunUntilShown();
    // Another second of frames gives a leftover of the old line time to show itself, for instance
    // as a "step 0".
    rig_.Frames(60);
    EXPECT_EQ(TakeCalls(), Calls{"complete"});
    EXPECT_EQ(rig_.line->text, "Bye");
    EXPECT_EQ(rig_.manager->dialogueIndex, 0);
}

TEST_F(DialogueManagerTest, RevealSpeedCarriesFromOneDialogueToTheNext) {
    Say({"<speed=20>fast"});
    rig_.manager->PlayCurrentTutorialText(false);
    rig_.RunUntilShown();

    DialogueData next{{"abc"}};
    rig_.guide->dialogue = &next;
    rig_.manager->PlayCurrentTutorialText(false);
    std::vector<int> changes;
    // Frames are counted from 1 after the start, which has already shown 'a'. At 20 letters a
    // second and 60 frames a second, 'b' comes at frame 3 and 'c' at frame 6. Running on to 12
    // would catch a change too many.
    for (int frame = 1; frame <= 12; ++frame) {
        const int before = rig_.line->maxVisibleCharacters;
        rig_.Frame();
        if (rig_.line->maxVisibleCharacters != before) changes.push_back(frame);
    }
    // 'a' at once, then one letter every 3 frames (20 a second).
    EXPECT_EQ(changes, (std::vector<int>{3, 6}));
    EXPECT_FLOAT_EQ(rig_.animated->speed, 20.0f);
}

TEST_F(DialogueManagerTest, ADialogueWithNothingToShowMakesNoCall) {
    struct Case {
        const char* name;
        bool withDialogue;
        std::vector<std::string> lines;
        bool canExit;
    };
    const Case cases[] = {
        {"no dialogue set", false, {}, true},
        {"no lines", true, {}, true},
        {"no lines, no exit", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Say(c.lines);
        // Set for each case, because the first one leaves the guide without a dialogue.
        rig_.guide->dialogue = c.withDialogue ? &rig_.data : nullptr;
        rig_.manager->PlayCurrentTutorialText(c.canExit);
        EXPECT_FALSE(rig_.manager->isReading);
        EXPECT_EQ(rig_.line->text, "");
        rig_.Frames(30);
        rig_.Tap();
        rig_.Tap();
        EXPECT_EQ(TakeCalls(), Calls{});
        EXPECT_FALSE(rig_.arrow->ActiveSelf());
    }
}

TEST_F(DialogueManagerTest, ALineIndexBeyondTheListShowsNothing) {
    Say({"a", "b", "c"});
    rig_.manager->PlayCurrentTutorialText(true);
    rig_.RunUntilShown();
    rig_.Tap();
    rig_.RunUntilShown();
    ASSERT_EQ(rig_.manager->dialogueIndex, 2);
    TakeCalls();

    // The dialogue shrinks under a manager that waits for line 2.
    Say({"a"});
    rig_.Tap();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(rig_.manager->isReading);
    EXPECT_EQ(rig_.line->text, "b");
}

TEST_F(DialogueManagerTest, ResetStateRestsTheFaceHidesTheArrowAndStopsWatchingTaps) {
    Say({"<emotion=wince>Ouch", "more"});
    rig_.manager->PlayCurrentTutorialText(true);
    rig_.RunUntilShown();
    ASSERT_EQ(rig_.ShownFace(), 2);
    ASSERT_TRUE(rig_.arrow->ActiveSelf());
    TakeCalls();

    rig_.manager->ResetState();
    EXPECT_EQ(rig_.ShownFace(), 0);
    EXPECT_FALSE(rig_.arrow->ActiveSelf());
    EXPECT_STREQ(Name(StateOf(rig_)), Name(State::Idle));
    rig_.Tap();
    EXPECT_EQ(TakeCalls(), Calls{});
}

// The second dialogue has no emotion tag, so the face seen at its end can only come from the
// first. Starting a dialogue does not rest the face; ResetState does.
TEST_F(DialogueManagerTest, TheFaceKeepsItsLastExpressionIntoTheNextDialogue) {
    Say({"<emotion=surprised>Oh"});
    rig_.manager->PlayCurrentTutorialText(false);
    rig_.RunUntilShown();
    DialogueData next{{"plain"}};
    rig_.guide->dialogue = &next;
    rig_.manager->PlayCurrentTutorialText(false);
    rig_.RunUntilShown();
    EXPECT_EQ(rig_.ShownFace(), 1);
}

TEST_F(DialogueManagerTest, ASteadyRevealFrameAllocatesNothing) {
    // Voice sounds into a device that records nothing, so only the presenter's own work is measured.
    engine::SilentAudio silent;
    // The rig's own device appends each sound to a list, which could allocate inside the measured
    // frames.
    rig_.voice->audio = &silent;
    rig_.guide->audio = &silent;
    Say(
        {"Hello there, <b>friend</b>! <emotion=surprised>Look: <speed=30><action=sparkle>a <color=#ff0000>red"
         "</color> <action=shake>sky<pause=0.2><emotion=wince>, and r<action=rain>ain... The end of a long line."});
    // A single line that waits for exit makes no listener call when it is shown, so the recording
    // listener adds no strings while frames are measured.
    rig_.manager->PlayCurrentTutorialText(true);
    // The first frame after the start is left out of the measurement, which is about the steady
    // ones.
    rig_.Frame();
    int frames = 0;
    while (rig_.manager->isReading && frames < 600) {
        const int before = rig_.line->maxVisibleCharacters;
        // A new scope for each frame lets a failure name the frame that allocated.
        testing::AllocationScope scope;
        rig_.Frame();
        ++frames;
        ASSERT_EQ(scope.Allocations(), 0) << "frame " << frames << " at visible character " << before;
    }
    EXPECT_FALSE(rig_.manager->isReading);
    // Guards against passing on a reveal that finished after a few frames and measured next to
    // nothing.
    EXPECT_GT(frames, 100);
}

}  // namespace
}  // namespace tarvokan
