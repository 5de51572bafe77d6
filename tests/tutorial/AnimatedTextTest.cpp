/*
 * Checks how a speech line with inline tags is split, timed and revealed letter by letter, and how
 * rushing, replacing or hiding it cuts the reveal short. The fixture subscribes to the four events
 * of one AnimatedText and records each with its value or frame number; tests call ReadText, step
 * frames by hand and compare the logs. ReadText itself can already raise events, so logs and
 * frame_ have to be reset before it wherever exact frames are compared. The tables share one
 * fixture across their cases, so state such as speed must be put back by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Widget.h"
#include "tutorial/AnimatedText.h"

namespace tarvokan {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// One speech-bubble text, driven the way the scene drives it: the clock advances, then the reveal.
class AnimatedTextTest : public ::testing::Test {
protected:
    // The initialisers lean on the order the members are declared in: the registry before the
    // root, and the clock and text before the reveal that is given both.
    AnimatedTextTest()
        : root_(registry_, "bubble"),
          text_(root_.AddChild<engine::Text>("line")),
          animated_(text_.AddComponent<AnimatedText>(text_, &clock_)) {
        reveals_ = animated_.onTextReveal.Subscribe([this](char32_t c) {
            revealed_.push_back(c);
            revealFrames_.push_back(frame_);
            log_.push_back("reveal " + std::to_string(static_cast<unsigned>(c)));
        });
        finishes_ = animated_.onDialogueFinish.Subscribe([this] {
            finishFrames_.push_back(frame_);
            log_.push_back("finish");
        });
        emotions_ = animated_.onEmotionChange.Subscribe([this](Emotion e) {
            emotionsRaised_.push_back(e);
            log_.push_back("emotion " + std::to_string(static_cast<int>(e)));
        });
        actions_ = animated_.onAction.Subscribe([this](std::string_view word) {
            actionsRaised_.emplace_back(word);
            log_.push_back("action " + std::string(word));
        });
        registry_.EnableAll();
    }
    ~AnimatedTextTest() override { registry_.DisableAll(); }

    void Frame() {
        // Clock and frame_ move on before Update, so an event raised inside Update is logged under
        // the new frame's number.
        clock_.Advance(kStep);
        ++frame_;
        animated_.Update(clock_.DeltaTime());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Runs until the line is fully shown, at most ten seconds of frames.
    void RunToFinish() {
        // The cap keeps a reveal that never ends from hanging the test; the missing finish then
        // shows up in the caller's checks.
        for (int i = 0; i < 600 && animated_.IsRevealing(); ++i) Frame();
    }
    // Leaves frame_ alone: a test that compares frame numbers sets it to 0 itself.
    void ClearLogs() {
        revealed_.clear();
        revealFrames_.clear();
        finishFrames_.clear();
        emotionsRaised_.clear();
        actionsRaised_.clear();
        log_.clear();
    }

    engine::ObjectRegistry registry_;
    engine::Clock clock_;
    engine::SceneObject root_;
    engine::Text& text_;
    AnimatedText& animated_;
    int frame_ = 0;  // frames run so far; ReadText before the first frame happens in frame 0

    std::u32string revealed_;
    std::vector<int> revealFrames_;
    std::vector<int> finishFrames_;
    std::vector<Emotion> emotionsRaised_;
    std::vector<std::string> actionsRaised_;
    std::vector<std::string> log_;

private:
    // Declared last, so destroyed first, while the reveal and the logs their handlers write to
    // still exist.
    engine::Subscription reveals_;
    engine::Subscription finishes_;
    engine::Subscription emotions_;
    engine::Subscription actions_;
};

// Text and tags alternate in subTexts, with text at even places and tags at odd ones, so an empty
// text is kept before a leading tag and after a closing one. Spaces stay in subTexts even where
// they are ignored in matching: "act ion=rain" is hidden like an action tag.
TEST_F(AnimatedTextTest, ParsingSplitsAtEveryBracketAndHidesOnlyTheRevealTags) {
    struct Case {
        const char* line;
        std::vector<std::string> subTexts;
        const char* displayText;
    };
    const Case cases[] = {
        {"Hello", {"Hello"}, "Hello"},
        {"<emotion=surprised>Hi!", {"", "emotion=surprised", "Hi!"}, "Hi!"},
        {"a <b>bold</b> word", {"a ", "b", "bold", "/b", " word"}, "a <b>bold</b> word"},
        {"<color=#ff0000>red</color>", {"", "color=#ff0000", "red", "/color", ""}, "<color=#ff0000>red</color>"},
        {"< speed = 20 >fast", {"", " speed = 20 ", "fast"}, "fast"},
        {"go<pause=0.5>on<action=shake>!", {"go", "pause=0.5", "on", "action=shake", "!"}, "goon!"},
        {"<actionfoo>x", {"", "actionfoo", "x"}, "x"},
        {"<act ion=rain>x", {"", "act ion=rain", "x"}, "x"},
        {"x<emotion = happy>", {"x", "emotion = happy", ""}, "x"},
        // Prefixes must match whole: these are formatting tags as far as the reveal knows.
        {"<speedy>a<pace=2>", {"", "speedy", "a", "pace=2", ""}, "<speedy>a<pace=2>"},
        {"<size=40>big</size> é", {"", "size=40", "big", "/size", " é"}, "<size=40>big</size> é"},
        {"", {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        animated_.ReadText(c.line);
        EXPECT_EQ(animated_.subTexts, c.subTexts);
        EXPECT_EQ(animated_.displayText, c.displayText);
        EXPECT_EQ(text_.text, c.displayText);
        EXPECT_TRUE(text_.richText);
    }
}

TEST_F(AnimatedTextTest, RevealTimingAtSixtyFramesASecond) {
    // Frames are counted from the ReadText (frame 0); each character waits 1/speed s, each tag one frame
    // (or its pause), and the finish comes one frame after the last wait.
    struct Case {
        const char* line;
        std::vector<int> revealFrames;
        int finishFrame;
        float speedAfter;
    };
    // Worked through for "A<pause=0.5>B" at speed 10: A shows at frame 0 and waits 0.1 s, or 6
    // frames; the pause takes 30 more, so B shows at 36; its own wait ends at 42 and the finish
    // follows at 43. With "<speed=20>Hi" the tag takes frame 1, and letters then come 3 frames
    // apart.
    const Case cases[] = {
        {"Hi", {0, 6}, 13, 10.0f},
        {"<b>Hi</b>", {1, 7}, 15, 10.0f},
        {"<speed=20>Hi", {1, 4}, 8, 20.0f},
        {"< speed = 30 >ab", {1, 3}, 6, 30.0f},
        {"A<pause=0.5>B", {0, 36}, 43, 10.0f},
        {"A<pause=0>B", {0, 7}, 14, 10.0f},
        // Sixty steps of 1/60 s make a whole second, not sixty-one.
        {"A<pause=1>B", {0, 66}, 73, 10.0f},
        {"<emotion=happy>ab<action=sparkle>", {1, 7}, 15, 10.0f},
        {"<actionfoo>x", {1}, 8, 10.0f},
        {"<>x", {1}, 8, 10.0f},
        {"", {}, 1, 10.0f},
        // Malformed values keep the reveal going: speed unchanged, a pause of one frame.
        {"<speed=0>xy", {1, 7}, 14, 10.0f},
        {"<speed=-5>xy", {1, 7}, 14, 10.0f},
        {"<speed=abc>xy", {1, 7}, 14, 10.0f},
        {"<speed=12abc>xy", {1, 7}, 14, 10.0f},
        {"<speed=inf>xy", {1, 7}, 14, 10.0f},
        {"<speed=nan>xy", {1, 7}, 14, 10.0f},
        {"<pause=-1>x", {1}, 8, 10.0f},
        {"<pause=nan>x", {1}, 8, 10.0f},
        {"<pause=soon>x", {1}, 8, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A speed tag outlives its line, so without this the cases after "<speed=20>Hi" would run
        // at the wrong pace.
        animated_.speed = 10.0f;
        ClearLogs();
        // Must come before ReadText, which reveals a leading letter at once, in frame 0.
        frame_ = 0;
        animated_.ReadText(c.line);
        RunToFinish();
        EXPECT_EQ(revealFrames_, c.revealFrames);
        EXPECT_EQ(finishFrames_, std::vector<int>{c.finishFrame});
        EXPECT_FLOAT_EQ(animated_.speed, c.speedAfter);
        // The limit ends at the number of letters revealed, with nothing added for tags.
        EXPECT_EQ(text_.maxVisibleCharacters, static_cast<int>(c.revealFrames.size()));
    }
}

// Each of the three letters takes two bytes in UTF-8, so a limit that counted bytes would end at 6
// instead of 3. The loop keeps only changes of the limit, which must rise one letter at a time.
TEST_F(AnimatedTextTest, TheVisibleLimitCountsCodePointsAndSkipsTags) {
    animated_.ReadText("<b>é</b>ß«");
    EXPECT_EQ(text_.maxVisibleCharacters, 0);
    std::vector<int> limits;
    while (animated_.IsRevealing()) {
        Frame();
        if (limits.empty() || limits.back() != text_.maxVisibleCharacters) limits.push_back(text_.maxVisibleCharacters);
    }
    EXPECT_EQ(limits, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(revealed_, U"éß«");
}

// All four handlers write to the one log_, which is what makes the order between different events
// visible. The numbers are code points, 72 for H, 105 for i and 33 for the exclamation mark, and
// enum values for the emotions.
TEST_F(AnimatedTextTest, TagsRaiseTheirEventsInLineOrderBeforeTheFollowingLetter) {
    animated_.ReadText("<emotion=surprised>Hi<action = sparkle>!<emotion=wince><action=rain>");
    RunToFinish();
    EXPECT_EQ(log_, (std::vector<std::string>{"emotion 1", "reveal 72", "reveal 105", "action sparkle", "reveal 33",
                                              "emotion 2", "action rain", "finish"}));
}

// The value is what stands between the first and second equals sign, so "happy=later" gives happy.
// Emotion names must match in case and be known, or nothing is raised; action words are passed on
// unchecked, even an empty one. Without an equals sign there is no event.
TEST_F(AnimatedTextTest, TagValuesAreReadExactly) {
    struct Case {
        const char* line;
        std::vector<Emotion> emotions;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {"<emotion=happy=later>", {Emotion::happy}, {}},
        {"<emotion=Happy>", {}, {}},
        {"<emotion=angry>", {}, {}},
        {"<emotion=>", {}, {}},
        {"<emo tion = wince>", {Emotion::wince}, {}},
        {"<action=shake=twice>", {}, {"shake"}},
        {"<action=>", {}, {""}},
        {"<actionshake>", {}, {}},
        {"<action>", {}, {}},
        {"<b>", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClearLogs();
        animated_.ReadText(c.line);
        RunToFinish();
        EXPECT_EQ(emotionsRaised_, c.emotions);
        EXPECT_EQ(actionsRaised_, c.actions);
    }
}

// At 20 letters a second each wait is 3 frames, hence 0, 3, 6; had the speed gone back to 10 it
// would be 0, 6, 12.
TEST_F(AnimatedTextTest, SpeedCarriesOverToLaterLines) {
    animated_.ReadText("<speed=20>a");
    RunToFinish();
    ClearLogs();
    frame_ = 0;
    animated_.ReadText("bcd");
    RunToFinish();
    EXPECT_EQ(revealFrames_, (std::vector<int>{0, 3, 6}));
    EXPECT_FLOAT_EQ(animated_.speed, 20.0f);
}

// In the first case "surprised" is raised by ReadText itself and dropped by ClearLogs, so what
// remains comes from the rush alone. The finish is raised inside RushText, without waiting for
// another frame.
TEST_F(AnimatedTextTest, RushShowsEverythingAppliesOnlyTheLastEmotionAndFinishesOnce) {
    struct Case {
        const char* line;
        int framesBeforeRush;
        std::vector<Emotion> emotionsFromRush;
    };
    const Case cases[] = {
        // The later face wins even though the reveal never came to it.
        {"<emotion=surprised>Hello <emotion=wince>there", 3, {Emotion::wince}},
        {"Hello <emotion=wince>the<emotion=happy>re", 0, {Emotion::happy}},
        {"Plain words", 2, {}},
        // The last emotion tag names no face: nothing, and no looking further back.
        {"<emotion=wince>ab<emotion=grumpy>", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        animated_.speed = 10.0f;
        animated_.ReadText(c.line);
        Frames(c.framesBeforeRush);
        const std::size_t revealedBefore = revealed_.size();
        ClearLogs();

        animated_.RushText();
        EXPECT_EQ(text_.maxVisibleCharacters, -1);
        EXPECT_EQ(emotionsRaised_, c.emotionsFromRush);
        EXPECT_EQ(finishFrames_.size(), 1u);
        EXPECT_FALSE(animated_.IsRevealing());

        // The skipped characters, actions and speed never happen later either.
        Frames(120);
        // The 120 frames are more than any of these lines needs to play out in full, about 70 for
        // the longest, so a reveal still running would have shown itself.
        EXPECT_TRUE(revealed_.empty()) << revealedBefore << " revealed before the rush";
        EXPECT_TRUE(actionsRaised_.empty());
        EXPECT_EQ(finishFrames_.size(), 1u);
    }
}

TEST_F(AnimatedTextTest, RushSkipsSpeedAndActionTags) {
    animated_.ReadText("ab<speed=50><action=rain>cd");
    // After one frame only the first letter is out, so both tags still lie ahead when the rush
    // comes.
    Frame();
    animated_.RushText();
    EXPECT_FLOAT_EQ(animated_.speed, 10.0f);
    EXPECT_TRUE(actionsRaised_.empty());
}

TEST_F(AnimatedTextTest, ReadingANewLineStopsTheRevealStillRunning) {
    struct Case {
        const char* name;
        const char* firstLine;
        int framesIntoFirst;
    };
    // The frame counts pick the moment: after 8 the second letter, shown at 6, is still waiting;
    // after 6 the tag has just begun its one frame; and a lone letter's wait has just ended, with
    // the finish due at 7.
    const Case cases[] = {
        {"mid-letters", "abcdef", 8},
        {"at a tag", "a<b>bc</b>", 6},
        // The first line's letters are all out; only its finish is still to come.
        {"waiting for its finish", "a", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animated_.ReadText(c.firstLine);
        Frames(c.framesIntoFirst);
        ASSERT_TRUE(animated_.IsRevealing());
        ClearLogs();
        frame_ = 0;

        animated_.ReadText("xy");
        RunToFinish();
        // Runs on past the finish so that a leftover of the first line would add a letter or a
        // second finish.
        Frames(60);
        // Exactly the new line's timing, as if nothing had run before it.
        EXPECT_EQ(revealed_, U"xy");
        EXPECT_EQ(revealFrames_, (std::vector<int>{0, 6}));
        EXPECT_EQ(finishFrames_, std::vector<int>{13});
        EXPECT_EQ(text_.text, "xy");
    }
}

// A leading tag gives the shortest wait, one frame, so counting a frame too early shows at once as
// a visible letter. The clock has already advanced when ReadText runs, and the Update in that same
// clock frame must not use the wait up.
TEST_F(AnimatedTextTest, AWaitBegunDuringAFrameIsNotCountedInThatFrame) {
    // A tap handled before the reveal's Update in the same frame starts the line.
    clock_.Advance(kStep);
    animated_.ReadText("<b>ab");
    EXPECT_EQ(text_.maxVisibleCharacters, 0);
    animated_.Update(clock_.DeltaTime());
    EXPECT_EQ(text_.maxVisibleCharacters, 0) << "the tag's frame ended in the frame it began";
    Frame();
    EXPECT_EQ(text_.maxVisibleCharacters, 1);
}

// With no clock to tell which frame a wait began in, the first Update after ReadText is passed
// over whatever its length, and the second ends the tag's frame.
TEST_F(AnimatedTextTest, WithoutAClockAWaitBegunBetweenUpdatesSkipsTheNextUpdate) {
    engine::Text& other = root_.AddChild<engine::Text>("other");
    AnimatedText& unclocked = other.AddComponent<AnimatedText>(other);
    unclocked.ReadText("<b>ab");
    unclocked.Update(kStep);
    EXPECT_EQ(other.maxVisibleCharacters, 0);
    unclocked.Update(kStep);
    EXPECT_EQ(other.maxVisibleCharacters, 1);
    // Begun inside an Update, the letter's wait counts from the next one: six more for 0.1 s.
    for (int i = 0; i < 5; ++i) unclocked.Update(kStep);
    EXPECT_EQ(other.maxVisibleCharacters, 1);
    unclocked.Update(kStep);
    EXPECT_EQ(other.maxVisibleCharacters, 2);
}

// Showing the text again does not resume the line. The logs are cleared after the toggle, so the
// 60 frames, well over the 19 "abc" needs, check only what comes later.
TEST_F(AnimatedTextTest, HidingTheTextStopsTheReveal) {
    animated_.ReadText("abc");
    Frame();
    text_.SetActive(false);
    text_.SetActive(true);
    ClearLogs();
    Frames(60);
    EXPECT_TRUE(revealed_.empty());
    EXPECT_TRUE(finishFrames_.empty());
    EXPECT_FALSE(animated_.IsRevealing());
}

// The letter is raised from inside ReadText("abc"), so the handler's ReadText runs nested in the
// outer one, which must notice on return that its line is gone. The fixture's own handler has
// still logged the a, hence "az".
TEST_F(AnimatedTextTest, AHandlerMayReadANewLineWhileTheOldOneRaises) {
    // The first letter's handler replaces the line: the old line must not go on revealing.
    bool replaced = false;
    engine::Subscription replacer = animated_.onTextReveal.Subscribe([&](char32_t c) {
        if (c == U'a' && !replaced) {
            replaced = true;
            animated_.ReadText("<action=shake>z");
        }
    });
    animated_.ReadText("abc");
    // The new line stands at its tag's frame: nothing of it is visible yet.
    EXPECT_EQ(text_.maxVisibleCharacters, 0);
    Frame();
    EXPECT_EQ(revealed_, U"az");
    EXPECT_EQ(text_.maxVisibleCharacters, 1);
    RunToFinish();
    EXPECT_EQ(revealed_, U"az");
    EXPECT_EQ(actionsRaised_, std::vector<std::string>{"shake"});
    EXPECT_EQ(finishFrames_.size(), 1u);
    EXPECT_EQ(text_.text, "z");
}

}  // namespace
}  // namespace tarvokan
