/*
 * Checks the easing curves first as plain functions, then the tween manager by stepping it with
 * hand-chosen deltas and comparing object properties, handles and callback counts. Most manager
 * tests follow one path: start a tween on a widget, configure it through the returned handle, call
 * Update, then read the widget back. Configuring after creation works because a new tween first
 * acts in a later Update. Steps are often 0.25 s, which binary floats hold exactly, so elapsed
 * time meets durations without rounding. The closing tests cover seeded repeatability and heap
 * use.
 */
#include "engine/Tweens.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace tarvokan::engine {
namespace {

// Maintained by hand: Linear plus ten families of in, out and in-out curves, 31 in all. A curve
// added to the enum gets no endpoint check until it is listed here too.
constexpr Ease kAllEases[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
                              Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
                              Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
                              Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
                              Ease::InOutBounce};

// Compares with EXPECT_EQ because a tween can only land exactly on its end value if the curve
// gives exactly 1 there. Sine, power and elastic formulas could otherwise leave a small rounding
// error at the ends.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Out of range progress is clamped rather than extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownValuesMatchTheStandardEquations) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values are worked out from the formulas, not copied from a run. OutQuad at 0.5 is 1
    // - 0.5 * 0.5 = 0.75, and InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125. The first
    // bounce is a parabola, 7.5625 * 0.2 * 0.2 = 0.3025.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        // One point on each of the four bounces.
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Out is In mirrored, and InOut is In squeezed into the first half, for every family that follows the
// plain pattern (Back and Elastic use their own in-out constants).
TEST(EaseTest, OutMirrorsInAndInOutJoinsBothHalves) {
    struct Family {
        Ease in;
        Ease out;
        Ease inOut;
        // When false, the family still gets the mirror check but skips the in-out check.
        bool plainInOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(static_cast<int>(family.in));
        // The samples fall on both sides of 0.5, so both branches of the in-out formula are
        // exercised.
        for (const float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(EaseValue(family.out, t), 1.0f - EaseValue(family.in, 1.0f - t), 1e-5f) << t;
            if (!family.plainInOut) continue;
            // For InOutQuad at 0.3 this is InQuad(0.6) / 2 = 0.36 / 2 = 0.18. At 0.7 it is 0.5 +
            // OutQuad(0.4) / 2 = 0.5 + 0.64 / 2 = 0.82.
            const float expected =
                t < 0.5f ? EaseValue(family.in, 2.0f * t) / 2.0f : 0.5f + EaseValue(family.out, 2.0f * t - 1.0f) / 2.0f;
            EXPECT_NEAR(EaseValue(family.inOut, t), expected, 1e-5f) << t;
        }
    }
}

TEST(EaseTest, DefaultEaseIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

// GoogleTest builds a new fixture for each test, so no tween carries over from one test to the
// next. Member order matters: the registry and the random source must exist before the manager and
// the objects built from them, and reverse destruction removes root before the manager and the
// registry.
class TweenTest : public ::testing::Test {
protected:
    // Passes the same delta as scaled and unscaled time. Tests that need the two to differ call
    // Update directly.
    void Run(int frames, float delta) {
        for (int i = 0; i < frames; ++i) tweens.Update(delta, delta);
    }

    ObjectRegistry registry;
    // A fixed seed keeps the shake tests repeatable from run to run.
    Random random{7};
    TweenManager tweens{registry, random};
    SceneObject root{registry, "root"};
    // A reference to a child held under root, so it is valid only while root lives and the child
    // has not been destroyed.
    Image& box = root.AddChild<Image>("box");
};

// Pads with a zero so that positions, scales, angles and colours can go through one comparison of
// four components.
glm::vec4 Vec4(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
glm::vec4 Vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Runs each property tween through the same steps: changed but unfinished at half time, then on
// its end value with one completion and a dead handle. Scale and Rotate use overshooting curves on
// purpose, since those pass outside the start-to-end range before landing.
TEST_F(TweenTest, PropertyTweensLandExactlyOnTheirEndValues) {
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenManager&, Image&)> start;
        // Reads back the property under test, so the shared loop below need not know which one a
        // case animates.
        std::function<glm::vec4(const Image&)> read;
        glm::vec4 expected;
    };
    const Case cases[] = {
        {"MoveLocal",
         [](TweenManager& t, Image& w) {
             return t.MoveLocal(w, {0.3f, -7.1f, 2.9f}, 0.7f);
         },
         [](const Image& w) { return Vec4(w.localPosition); },
         {0.3f, -7.1f, 2.9f, 0.0f}},
        {"MoveWorld",
         [](TweenManager& t, Image& w) {
             return t.MoveWorld(w, {10.0f, 4.0f, 1.0f}, 0.7f);
         },
         [](const Image& w) { return Vec4(w.WorldPosition()); },
         {10.0f, 4.0f, 1.0f, 0.0f}},
        {"Scale",
         [](TweenManager& t, Image& w) {
             return t.Scale(w, {1.7f, 0.1f, 3.0f}, 0.7f, Ease::OutBack);
         },
         [](const Image& w) { return Vec4(w.localScale); },
         {1.7f, 0.1f, 3.0f, 0.0f}},
        {"Rotate",
         [](TweenManager& t, Image& w) {
             // An end angle near a full turn shows that the stored angle is not wrapped on
             // landing.
             return t.Rotate(w, {0.0f, 0.0f, 359.3f}, 0.7f, Ease::InElastic);
         },
         [](const Image& w) { return Vec4(w.localEulerAngles); },
         {0.0f, 0.0f, 359.3f, 0.0f}},
        {"ColorTo",
         [](TweenManager& t, Image& w) { return t.ColorTo(w, Color::FromHex(0x336699, 0.3f), 0.7f, Ease::Linear); },
         [](const Image& w) { return Vec4(w.color); }, Vec4(Color::FromHex(0x336699, 0.3f))},
        {"Fade",
         [](TweenManager& t, Image& w) { return t.Fade(w, 0.13f, 0.7f, Ease::InOutSine); },
         [](const Image& w) { return Vec4(w.color); },
         {1.0f, 1.0f, 1.0f, 0.13f}},
    };
    // A moved and scaled parent, so that MoveWorld has to convert.
    root.localPosition = {1.0f, 2.0f, 3.0f};
    // With no rotation on root, world (10, 4, 1) becomes local ((10 - 1) / 2, (4 - 2) / 0.5, (1 -
    // 3) / 4) = (4.5, 4, -0.5). A tween that wrote the world value straight into localPosition
    // would miss its target.
    root.localScale = {2.0f, 0.5f, 4.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one box, so each property is reset to a value that differs from the
        // case's end value. The default colour is white, which is why the Fade case expects 1 in
        // its first three components.
        box.localPosition = {5.0f, 5.0f, 5.0f};
        box.localScale = glm::vec3{1.0f};
        box.localEulerAngles = glm::vec3{0.0f};
        box.color = Color{};
        const glm::vec4 before = c.read(box);
        const TweenHandle h = c.start(tweens, box);
        int completions = 0;
        tweens.OnComplete(h, [&completions] { ++completions; });
        // Even InElastic has left its start by now: its value at half is 1 - 1.015625 = -0.015625,
        // which puts the angle near -5.6.
        Run(21, 1.0f / 60.0f);  // 0.35 s: halfway
        EXPECT_NE(c.read(box), before);
        EXPECT_NE(c.read(box), c.expected);
        EXPECT_TRUE(tweens.IsActive(h));
        // Brings the total to 61 frames, about 1.02 s, well past the 0.7 s duration, so rounding
        // in the summed frame times cannot leave the tween unfinished. The extra frames would also
        // expose a second completion.
        Run(40, 1.0f / 60.0f);
        const glm::vec4 after = c.read(box);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], c.expected[i], 1e-5f) << i;
        // MoveWorld is held only to the tolerance above, because its result passes through the
        // parent's transform and back and may pick up rounding. The other properties are written
        // directly and must match bit for bit.
        if (std::string(c.name) != "MoveWorld") {
            EXPECT_EQ(after, c.expected);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tweens.IsActive(h));
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Fading a Text changes the alpha of its own colour and leaves the red component as it was.
TEST_F(TweenTest, TextWidgetsFadeTheirTextColour) {
    Text& label = root.AddChild<Text>("label");
    label.color = Color::FromHex(0xff0000);
    tweens.Fade(label, 0.0f, 0.5f);
    Run(2, 0.25f);
    EXPECT_EQ(label.color, Color::FromHex(0xff0000, 0.0f));
}

TEST_F(TweenTest, LinearTweenIsProportionalToTime) {
    tweens.MoveLocal(box, {8.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 2.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 6.0f);
}

// The first update uses half of the delay. The second ends it with no time left over, so the tween
// reads x = 4 and leaves it there. Two more steps reach half of 4 to 10, which is 7, and the last
// two finish at 10.
TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItEnds) {
    box.localPosition = {0.0f, 0.0f, 0.0f};
    const TweenHandle h = tweens.MoveLocal(box, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    tweens.SetDelay(h, 0.5f);
    Run(1, 0.25f);
    // Something else moves the box while the tween waits: the tween starts from there.
    box.localPosition.x = 4.0f;
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 4.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 7.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 10.0f);
    EXPECT_FALSE(tweens.IsActive(h));
}

// A step of 0.5 s against a delay of 0.25 s leaves 0.25 s for the tween, so x is 10 * 0.25 = 2.5.
// Dropping the remainder would make delayed tweens run late by up to a frame.
TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    const TweenHandle h = tweens.MoveLocal(box, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    tweens.SetDelay(h, 0.25f);
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 2.5f);
}

// Each cycle lasts 1 s and covers 0 to 10, so the samples read directly as cycle positions. A Yoyo
// at 1.25 s is a quarter of the way back, at 7.5, and an Incremental tween at 1.5 s is halfway
// through 10 to 20, at 15. A sample on a cycle's boundary expects the value where that cycle ends.
TEST_F(TweenTest, LoopsCountCyclesAndEndWhereTheLastCycleEnds) {
    struct Sample {
        float time;
        float x;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        // Only the sign is tested: a negative value marks a tween that must still be running after
        // its last sample.
        float finishTime;
    };
    // A loop count of -1 means endless. At 10.25 s the endless yoyo has done ten full cycles and
    // is a quarter into a forward one, hence 2.5.
    const Case cases[] = {
        {"yoyo there and back", 2, LoopType::Yoyo, {{0.5f, 5.0f}, {1.0f, 10.0f}, {1.5f, 5.0f}, {2.0f, 0.0f}}, 2.0f},
        {"yoyo three", 3, LoopType::Yoyo, {{1.25f, 7.5f}, {2.25f, 2.5f}, {3.0f, 10.0f}}, 3.0f},
        {"restart", 3, LoopType::Restart, {{0.5f, 5.0f}, {1.25f, 2.5f}, {2.75f, 7.5f}, {3.0f, 10.0f}}, 3.0f},
        {"incremental", 2, LoopType::Incremental, {{0.5f, 5.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}}, 2.0f},
        {"endless yoyo", -1, LoopType::Yoyo, {{1.5f, 5.0f}, {10.25f, 2.5f}, {11.0f, 10.0f}}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.localPosition = glm::vec3{0.0f};
        const TweenHandle h = tweens.MoveLocal(box, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
        tweens.SetLoops(h, c.loops, c.type);
        int completions = 0;
        tweens.OnComplete(h, [&completions] { ++completions; });
        float time = 0.0f;
        for (const Sample& sample : c.samples) {
            // Sample times are multiples of 0.25 s, so the summed time meets each one exactly and
            // the loop neither skips nor overshoots a sample.
            while (time < sample.time) {
                tweens.Update(0.25f, 0.25f);
                time += 0.25f;
            }
            EXPECT_FLOAT_EQ(box.localPosition.x, sample.x) << "at " << sample.time;
        }
        if (c.finishTime < 0.0f) {
            EXPECT_TRUE(tweens.IsActive(h));
            EXPECT_EQ(completions, 0);
            // An endless tween has no end of its own, so it is removed here before it can disturb
            // a case added after it.
            tweens.Kill(h);
        } else {
            EXPECT_FALSE(tweens.IsActive(h));
            // Completion is reported once for the whole tween, not once per cycle.
            EXPECT_EQ(completions, 1);
        }
    }
}

// In relative mode the end argument is an offset. The move goes from (2, 1, 0) to (3, 0, 0), and
// the value tween runs from 10 to 10 + 5 = 15 rather than down to 5.
TEST_F(TweenTest, RelativeAddsToTheStartValue) {
    box.localPosition = {2.0f, 1.0f, 0.0f};
    const TweenHandle move = tweens.MoveLocal(box, {1.0f, -1.0f, 0.0f}, 0.5f);
    tweens.SetRelative(move);
    double value = 0.0;
    const TweenHandle count = tweens.Value(nullptr, 10.0, 5.0, 0.5f, [&value](double v) { value = v; });
    tweens.SetRelative(count);
    Run(2, 0.25f);
    EXPECT_EQ(box.localPosition, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(value, 15.0);
}

// Four updates give four reports, so creating the tween reports nothing by itself. The steps are
// 0.1 + 0.6 * 0.25 = 0.25, then 0.4 and so on, and the last must be exactly 0.7 instead of a
// rounded interpolation.
TEST_F(TweenTest, ValueTweenReportsEveryStepAndEndsOnItsEndValue) {
    std::vector<double> values;
    tweens.Value(
        nullptr, 0.1, 0.7, 1.0f, [&values](double v) { values.push_back(v); }, Ease::Linear);
    Run(4, 0.25f);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 0.25, 1e-6);
    EXPECT_NEAR(values[1], 0.4, 1e-6);
    EXPECT_EQ(values[3], 0.7);
}

// Creation alone changes nothing, even with no duration. An update of zero seconds must then
// finish the tween, so progress cannot rely on dividing by the duration.
TEST_F(TweenTest, ZeroDurationReachesItsEndAtTheFirstUpdate) {
    int completions = 0;
    const TweenHandle h = tweens.Scale(box, {3.0f, 3.0f, 3.0f}, 0.0f);
    tweens.OnComplete(h, [&completions] { ++completions; });
    EXPECT_EQ(box.localScale, glm::vec3(1.0f));
    tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(box.localScale, glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsActive(h));
}

TEST_F(TweenTest, UnscaledTweensRunOnTheUnscaledDelta) {
    Image& other = root.AddChild<Image>("other");
    const TweenHandle unscaled = tweens.MoveLocal(box, {4.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    tweens.SetUnscaledTime(unscaled, true);
    tweens.MoveLocal(other, {4.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    tweens.Update(0.0f, 0.5f);  // paused game time
    EXPECT_FLOAT_EQ(box.localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(other.localPosition.x, 0.0f);
}

TEST_F(TweenTest, InactiveTargetsKeepTweening) {
    box.SetActive(false);
    tweens.MoveLocal(box, {4.0f, 0.0f, 0.0f}, 0.5f);
    Run(2, 0.25f);
    EXPECT_EQ(box.localPosition.x, 4.0f);
}

// The move goes from 1 to 9 over each of two incremental cycles. After 0.5 s it stands at 1 + 8 *
// 0.5 = 5, where kill leaves it. Complete jumps to the end of the second cycle, 1 + 2 * 8 = 17,
// and rewind returns to 1. All three end the tweens, but only complete runs the completion
// callback.
TEST_F(TweenTest, KillCompleteAndRewindDifferInValueAndCallback) {
    struct Case {
        const char* name;
        std::function<int(TweenManager&, ObjectId)> control;
        float expectedX;
        int expectedCompletions;
    };
    const Case cases[] = {
        {"kill", [](TweenManager& t, ObjectId id) { return t.KillTarget(id); }, 5.0f, 0},
        {"complete", [](TweenManager& t, ObjectId id) { return t.CompleteTarget(id); }, 17.0f, 1},
        {"rewind", [](TweenManager& t, ObjectId id) { return t.RewindTarget(id); }, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.localPosition = {1.0f, 0.0f, 0.0f};
        box.localScale = glm::vec3{1.0f};
        const TweenHandle move = tweens.MoveLocal(box, {9.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
        tweens.SetLoops(move, 2, LoopType::Incremental);
        const TweenHandle scale = tweens.Scale(box, {1.0f, 1.0f, 1.0f}, 1.0f);
        tweens.SetRelative(scale);
        // Still in its delay: completing it must still read its start value first.
        tweens.SetDelay(scale, 5.0f);
        int completions = 0;
        tweens.OnComplete(move, [&completions] { ++completions; });
        Run(2, 0.25f);
        ASSERT_FLOAT_EQ(box.localPosition.x, 5.0f);
        EXPECT_TRUE(tweens.IsTweening(box.Id()));
        // The count is 2 because the scale tween, though still waiting in its delay, is included.
        EXPECT_EQ(c.control(tweens, box.Id()), 2);
        EXPECT_FLOAT_EQ(box.localPosition.x, c.expectedX);
        EXPECT_EQ(completions, c.expectedCompletions);
        // The relative scale tween has not started, so completing it must first read the current
        // scale of 1 and then add 1. Kill and rewind leave the scale alone.
        EXPECT_EQ(box.localScale, std::string(c.name) == "complete" ? glm::vec3(2.0f) : glm::vec3(1.0f));
        EXPECT_FALSE(tweens.IsTweening(box.Id()));
        EXPECT_FALSE(tweens.IsActive(move));
        // A dead tween stays dead: no late completion, no further movement.
        Run(8, 0.25f);
        EXPECT_FLOAT_EQ(box.localPosition.x, c.expectedX);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

// Tweens b and c share a target but only b carries the tag, which shows that killing by tag does
// not spread to the target's other tweens. Killing a dead handle returns 0.
TEST_F(TweenTest, KillByTagAndByHandleTouchOnlyTheirTweens) {
    Image& other = root.AddChild<Image>("other");
    const TweenHandle a = tweens.MoveLocal(box, {1.0f, 0.0f, 0.0f}, 1.0f);
    const TweenHandle b = tweens.MoveLocal(other, {1.0f, 0.0f, 0.0f}, 1.0f);
    const TweenHandle c = tweens.Scale(other, {2.0f, 2.0f, 2.0f}, 1.0f);
    tweens.SetTag(a, 3);
    tweens.SetTag(b, 3);
    EXPECT_EQ(tweens.KillTag(3), 2);
    EXPECT_FALSE(tweens.IsActive(a));
    EXPECT_FALSE(tweens.IsActive(b));
    EXPECT_TRUE(tweens.IsActive(c));
    EXPECT_EQ(tweens.Kill(c), 1);
    EXPECT_EQ(tweens.Kill(c), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// The second tween takes over the first one's slot, so a handle must identify more than its index.
// Otherwise the stale SetDelay would hold the new tween for 10 s, and the box would not reach 1
// after half of its move to 2.
TEST_F(TweenTest, StaleHandlesDoNothingOnceTheSlotIsReused) {
    const TweenHandle first = tweens.MoveLocal(box, {1.0f, 0.0f, 0.0f}, 1.0f);
    tweens.Kill(first);
    const TweenHandle second = tweens.MoveLocal(box, {2.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear);
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(tweens.IsActive(first));
    tweens.SetDelay(first, 10.0f);
    EXPECT_EQ(tweens.Kill(first), 0);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(box.localPosition.x, 1.0f);
    EXPECT_FALSE(tweens.IsActive(TweenHandle{}));
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
    SceneObject& doomed = root.AddChild<SceneObject>("doomed");
    int calls = 0;
    const TweenHandle move = tweens.MoveLocal(doomed, {1.0f, 0.0f, 0.0f}, 1.0f);
    tweens.OnComplete(move, [&calls] { ++calls; });
    const TweenHandle value = tweens.Value(&doomed, 0.0, 1.0, 1.0f, [&calls](double) { ++calls; });
    const TweenHandle free = tweens.Value(nullptr, 0.0, 1.0, 0.5f, [](double) {});
    // The id is copied before the object is destroyed, because the reference must not be used
    // afterwards.
    const ObjectId id = doomed.Id();
    root.DestroyChild(doomed);
    // This update meets the destroyed target: its tweens end without update or completion
    // callbacks, while the tween with a null target carries on.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tweens.IsActive(move));
    EXPECT_FALSE(tweens.IsActive(value));
    EXPECT_TRUE(tweens.IsActive(free));
    EXPECT_FALSE(tweens.IsTweening(id));
    EXPECT_EQ(tweens.CompleteTarget(id), 0);
    EXPECT_EQ(calls, 0);
}

// Creation order decides which tween wins when two write the same property. Middle writes 0.75 at
// half time, then late, finishing in one step, overwrites it with -1.
TEST_F(TweenTest, TweensUpdateInCreationOrderEvenInReusedSlots) {
    Image& first = root.AddChild<Image>("first");
    const TweenHandle early = tweens.MoveLocal(first, {1.0f, 0.0f, 0.0f}, 1.0f);
    const TweenHandle middle = tweens.MoveLocal(box, {1.0f, 0.0f, 0.0f}, 1.0f);
    tweens.Kill(early);
    // Reuses the lowest slot but was created last, so it must run last and win.
    const TweenHandle late = tweens.MoveLocal(box, {-1.0f, 0.0f, 0.0f}, 0.0f);
    // Guards the premise: unless late sits in a lower slot than middle, slot order and creation
    // order would agree and the test would prove nothing.
    ASSERT_LT(late.index, middle.index);
    std::vector<int> order;
    order.reserve(8);
    tweens.OnUpdate(middle, [&order] { order.push_back(1); });
    tweens.OnUpdate(late, [&order] { order.push_back(2); });
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(box.localPosition.x, -1.0f);
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingTheirOwn) {
    int selfCompletions = 0;
    int victimUpdates = 0;
    // Declared before the tweens exist because the callbacks capture these handles by reference
    // and read them during Update, once they have been assigned.
    TweenHandle self;
    TweenHandle victim;
    // Its one and only update is also its last: killed there, it must not complete.
    self = tweens.MoveLocal(box, {1.0f, 0.0f, 0.0f}, 0.25f);
    tweens.OnUpdate(self, [this, &self] { tweens.Kill(self); });
    tweens.OnComplete(self, [&selfCompletions] { ++selfCompletions; });
    // The killer is created before its victim, so it also updates first and the victim never
    // reports a step, even though both were alive when the update began.
    const TweenHandle killer = tweens.Value(nullptr, 0.0, 1.0, 1.0f, [this, &victim](double) { tweens.Kill(victim); });
    victim = tweens.Value(nullptr, 0.0, 1.0, 1.0f, [&victimUpdates](double) { ++victimUpdates; });
    tweens.Update(0.25f, 0.25f);
    EXPECT_FALSE(tweens.IsActive(self));
    EXPECT_FALSE(tweens.IsActive(victim));
    EXPECT_TRUE(tweens.IsActive(killer));
    EXPECT_EQ(victimUpdates, 0);
    Run(8, 0.25f);
    EXPECT_EQ(selfCompletions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// The callback runs inside the second update, with the box already at 4. The new tween must not
// use any of that update's time, so one further step of 0.25 s brings it halfway back, to 2.
TEST_F(TweenTest, CompletionCallbackChainsANewTweenThatStartsNextUpdate) {
    const TweenHandle out = tweens.MoveLocal(box, {4.0f, 0.0f, 0.0f}, 0.5f, Ease::Linear);
    TweenHandle back;
    tweens.OnComplete(out, [this, &back] { back = tweens.MoveLocal(box, {0.0f, 0.0f, 0.0f}, 0.5f, Ease::Linear); });
    Run(2, 0.25f);
    EXPECT_EQ(box.localPosition.x, 4.0f);
    ASSERT_TRUE(tweens.IsActive(back));
    Run(1, 0.25f);
    // Started from where the first tween left the box.
    EXPECT_FLOAT_EQ(box.localPosition.x, 2.0f);
    Run(1, 0.25f);
    EXPECT_EQ(box.localPosition.x, 0.0f);
}

TEST_F(TweenTest, TweensCreatedDuringUpdateWaitForTheNextUpdate) {
    int spawnedCompletions = 0;
    bool spawned = false;
    const TweenHandle parent = tweens.Value(nullptr, 0.0, 1.0, 1.0f, [&](double) {
        // The callback runs on each update, so this flag keeps it to a single spawned tween.
        if (spawned) return;
        spawned = true;
        const TweenHandle instant = tweens.Value(nullptr, 0.0, 1.0, 0.0f, [](double) {});
        tweens.OnComplete(instant, [&spawnedCompletions] { ++spawnedCompletions; });
    });
    tweens.Update(0.25f, 0.25f);
    EXPECT_TRUE(spawned);
    EXPECT_EQ(spawnedCompletions, 0);
    // The parent and the spawned tween are both alive here. Had the new one joined the running
    // update, its zero duration would have finished it at once.
    EXPECT_EQ(tweens.ActiveCount(), 2);
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(spawnedCompletions, 1);
    EXPECT_TRUE(tweens.IsActive(parent));
}

// Completing a runs its callback, which completes the rest of the target's tweens while the outer
// call is still in progress. Tween a must already count as finished by then, or its callback would
// run again. The outer call returns 1, as it counts a but not the nested b.
TEST_F(TweenTest, CompleteCallbackMayCompleteOtherTweensOfTheSameTarget) {
    int completions = 0;
    const TweenHandle a = tweens.MoveLocal(box, {1.0f, 0.0f, 0.0f}, 1.0f);
    const TweenHandle b = tweens.Scale(box, {2.0f, 2.0f, 2.0f}, 1.0f);
    tweens.OnComplete(a, [&] {
        ++completions;
        tweens.CompleteTarget(box.Id());
    });
    tweens.OnComplete(b, [&completions] { ++completions; });
    EXPECT_EQ(tweens.Complete(a), 1);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tweens.IsActive(b));
    EXPECT_EQ(box.localScale, glm::vec3(2.0f));
}

// Adds nothing to the fixture; it groups the punch and shake tests under their own suite name.
class TweenPunchShakeTest : public TweenTest {};

TEST_F(TweenPunchShakeTest, PunchesAndShakesReturnExactlyToTheStartValue) {
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenManager&, Image&)> start;
        std::function<glm::vec3(const Image&)> read;
        // The largest component of the strength passed in, used as the bound for the movement on
        // any axis.
        float reach;
    };
    const Case cases[] = {
        {"PunchScale",
         [](TweenManager& t, Image& w) {
             return t.PunchScale(w, {0.3f, 0.3f, 0.0f}, 0.5f);
         },
         [](const Image& w) { return w.localScale; }, 0.3f},
        {"PunchPosition",
         [](TweenManager& t, Image& w) {
             return t.PunchPosition(w, {0.0f, 40.0f, 0.0f}, 0.7f, 6, 0.5f);
         },
         [](const Image& w) { return w.localPosition; }, 40.0f},
        {"PunchRotation",
         [](TweenManager& t, Image& w) {
             return t.PunchRotation(w, {0.0f, 0.0f, 25.0f}, 0.4f);
         },
         [](const Image& w) { return w.localEulerAngles; }, 25.0f},
        {"ShakePosition",
         [](TweenManager& t, Image& w) {
             return t.ShakePosition(w, 0.6f, {10.0f, 5.0f, 0.0f});
         },
         [](const Image& w) { return w.localPosition; }, 10.0f},
        {"ShakeRotation",
         [](TweenManager& t, Image& w) {
             return t.ShakeRotation(w, 0.6f, {0.0f, 0.0f, 15.0f}, 20, 180.0f);
         },
         [](const Image& w) { return w.localEulerAngles; }, 15.0f},
        {"ShakeScale",
         [](TweenManager& t, Image& w) {
             return t.ShakeScale(w, 0.6f, {0.2f, 0.2f, 0.2f});
         },
         [](const Image& w) { return w.localScale; }, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.localPosition = {3.0f, -2.0f, 1.0f};
        box.localScale = {1.5f, 1.5f, 1.5f};
        box.localEulerAngles = {0.0f, 10.0f, 5.0f};
        const glm::vec3 start = c.read(box);
        const TweenHandle h = c.start(tweens, box);
        float farthest = 0.0f;
        // Sixty frames are 1 s, longer than the longest case at 0.7 s, so the limit only matters
        // if a tween fails to end.
        for (int frame = 0; frame < 60 && tweens.IsActive(h); ++frame) {
            tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
            const glm::vec3 offset = c.read(box) - start;
            farthest = std::max({farthest, std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)});
        }
        EXPECT_FALSE(tweens.IsActive(h));
        // Exact equality requires the stored start value to be written back, since adding and
        // removing offsets could leave rounding behind. Otherwise repeated punches would slowly
        // shift a widget.
        EXPECT_EQ(c.read(box), start);
        // It moved visibly, and never past its strength.
        EXPECT_GT(farthest, c.reach * 0.4f);
        // The small factor allows for rounding when the offset is computed from nonzero start
        // values.
        EXPECT_LE(farthest, c.reach * 1.0001f);
    }
}

TEST_F(TweenPunchShakeTest, PunchGoesOutTowardsThePunchFirst) {
    box.localScale = glm::vec3{1.0f};
    tweens.PunchScale(box, {0.5f, 0.5f, 0.5f}, 1.0f, 4, 1.0f);
    // Four half-swings over the second: the first peaks at an eighth of a second.
    tweens.Update(0.125f, 0.125f);
    EXPECT_NEAR(box.localScale.x, 1.5f, 1e-5f);
    // Time is now 0.375 s, the middle of the second half-swing from 0.25 to 0.5 s, which lies on
    // the opposite side of the start scale.
    tweens.Update(0.25f, 0.25f);
    EXPECT_LT(box.localScale.x, 1.0f);
}

TEST_F(TweenPunchShakeTest, CompletingAPunchOrShakeRestoresTheStartValue) {
    box.localPosition = {1.0f, 2.0f, 3.0f};
    tweens.ShakePosition(box, 1.0f, glm::vec3{5.0f});
    tweens.PunchScale(box, glm::vec3{0.5f}, 1.0f);
    Run(5, 1.0f / 30.0f);
    // Confirms that the shake has displaced the box; without this the restore check could pass on
    // a box that never moved.
    ASSERT_NE(box.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(tweens.CompleteTarget(box.Id()), 2);
    EXPECT_EQ(box.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.localScale, glm::vec3(1.0f));
}

// Two scenes with the same seed shake the same way, even when their frames slice time differently.
TEST(TweenShakeRepeatTest, ShakeRepeatsForAFixedSeedWhateverTheFrameSteps) {
    // Bundles a separate registry, random source and manager so that each run has its own random
    // sequence. The random source is declared before the manager and is therefore seeded before
    // the manager receives it.
    struct World {
        ObjectRegistry registry;
        Random random;
        TweenManager tweens{registry, random};
        SceneObject object{registry, "shaken"};
        explicit World(std::uint64_t seed) : random(seed) {}
    };
    World coarse(42);
    World fine(42);
    World other(43);
    for (World* world : {&coarse, &fine, &other}) {
        world->tweens.ShakePosition(world->object, 1.0f, {3.0f, 3.0f, 3.0f}, 12);
    }
    // Nine steps stop at 0.9 s, short of the 1 s duration. At the end each shake would be back at
    // its start, and the final check that the seeds differ would fail.
    for (int step = 0; step < 9; ++step) {
        coarse.tweens.Update(0.1f, 0.1f);
        // The fine world makes twice as many updates for the same time, so drawing random numbers
        // per update would pull the two worlds apart. The tolerance covers rounding from summing
        // different steps.
        fine.tweens.Update(0.05f, 0.05f);
        fine.tweens.Update(0.05f, 0.05f);
        other.tweens.Update(0.1f, 0.1f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(coarse.object.localPosition[axis], fine.object.localPosition[axis], 1e-3f) << step;
        }
    }
    EXPECT_NE(coarse.object.localPosition, other.object.localPosition);
}

// Plays one round to warm up, then counts heap allocations over a second round that includes
// creation, callbacks, a kill and a forced completion.
TEST_F(TweenTest, SteadyStateUpdatesAndCreatingIntoFreeSlotsDoNotAllocate) {
    tweens.Reserve(64);
    std::vector<Image*> targets;
    // The targets and their names allocate memory, so they are created before counting starts.
    for (int i = 0; i < 8; ++i) targets.push_back(&root.AddChild<Image>("target" + std::to_string(i)));
    int completions = 0;
    double sum = 0.0;
    // Starts five tweens on each of eight targets, 40 in total, which fits in the 64 reserved
    // slots.
    const auto startRound = [&] {
        for (Image* target : targets) {
            const TweenHandle move = tweens.MoveLocal(*target, {1.0f, 2.0f, 3.0f}, 0.5f);
            tweens.SetLoops(move, 2, LoopType::Yoyo);
            tweens.OnComplete(move, [&completions] { ++completions; });
            tweens.OnUpdate(tweens.Fade(*target, 0.0f, 0.3f), [&sum] { sum += 1.0; });
            tweens.Value(target, 0.0, 1.0, 0.4f, [&sum](double v) { sum += v; });
            tweens.ShakeRotation(*target, 0.5f, {0.0f, 0.0f, 10.0f});
            tweens.PunchScale(*target, glm::vec3{0.2f}, 0.5f);
        }
    };
    startRound();
    // Seventy frames are about 1.17 s, enough for the longest tween, the move with two cycles of
    // 0.5 s. The slots are then free for the second round.
    Run(70, 1.0f / 60.0f);
    ASSERT_EQ(tweens.ActiveCount(), 0);

    const testing::AllocationScope scope;
    startRound();
    Run(30, 1.0f / 60.0f);
    // Half a second in, the moves are midway through their two cycles. The killed one never
    // reports completion, while the forced one reports it early, so this round adds 7 to the first
    // round's 8.
    tweens.KillTarget(targets[0]->Id());
    tweens.CompleteTarget(targets[1]->Id());
    Run(40, 1.0f / 60.0f);
    EXPECT_EQ(scope.Allocations(), 0);
    // Eight loops end in each round, less the one killed in the second.
    EXPECT_EQ(completions, 15);

    // Past the reserved slots the pool grows, and the counter sees it.
    const testing::AllocationScope growth;
    // One more than the reserved 64. Seeing an allocation here also shows that the counter works,
    // so the zero above is a real result.
    for (int i = 0; i < 65; ++i) tweens.Scale(*targets[0], glm::vec3{2.0f}, 1.0f);
    EXPECT_GT(growth.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan::engine
