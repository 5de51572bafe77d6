/*
 * Checks how the tutorial guide turns emotions and action names into a face, a camera shake, a
 * particle effect and a sound. The action table goes in through the manager's dialogue text, so it
 * covers tag parsing as well, while the other tests call the guide directly. What a guide does
 * also depends on the manager's tutorialDino pointer, which the last test moves between two
 * guides.
 */
#include <gtest/gtest.h>

#include <string>

#include "tutorial/DialogueRig.h"
#include "tutorial/TutorialDino.h"

namespace tarvokan {
namespace {

using testing::DialogueRig;

TEST(TutorialDinoTest, EachEmotionShowsExactlyItsFace) {
    DialogueRig rig;
    // One rig serves the whole loop, so each emotion has to replace the face before it; surprised
    // is reached from two different faces.
    for (const Emotion e : {Emotion::wince, Emotion::surprised, Emotion::happy, Emotion::surprised}) {
        rig.guide->EmotionChanger(e);
        EXPECT_EQ(rig.ShownFace(), static_cast<int>(e));
    }
    rig.guide->Reset();
    EXPECT_EQ(rig.ShownFace(), 0);
}

TEST(TutorialDinoTest, ActionsShakeOrPlayTheirEffectAndSound) {
    struct Case {
        const char* line;
        int shakes;
        bool sparkle;
        bool rain;
        const char* variation;  // of "DialogueMisc"; null: no sound
    };
    // Spaces around the equals sign are accepted. An unknown name, an empty name and a tag without
    // the sign trigger nothing.
    const Case cases[] = {
        {"<action=shake>Whoa", 1, false, false, nullptr}, {"<action=sparkle>Ooh", 0, true, false, "Sparkle"},
        {"<action = rain>Aww", 0, false, true, "Rain"},   {"<action=dance>Hm", 0, false, false, nullptr},
        {"<action=>Hm", 0, false, false, nullptr},        {"<actionsparkle>Hm", 0, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DialogueRig rig;
        rig.data.conversationBlock = {c.line};
        rig.manager->PlayCurrentTutorialText(false);
        EXPECT_EQ(rig.shaker.ActiveShakes(), c.shakes);
        EXPECT_EQ(rig.sparkle->ActiveSelf(), c.sparkle);
        EXPECT_EQ(rig.sparkle->IsPlaying(), c.sparkle);
        EXPECT_EQ(rig.rain->ActiveSelf(), c.rain);
        EXPECT_EQ(rig.rain->IsPlaying(), c.rain);
        int misc = 0;
        for (const engine::RecordingAudio::Played& played : rig.audio.played) {
            if (played.group != "DialogueMisc") continue;
            ++misc;
            // A fatal check, so the test stops before a null variation reaches the comparison
            // below.
            ASSERT_NE(c.variation, nullptr);
            EXPECT_EQ(played.variation, c.variation);
            EXPECT_FLOAT_EQ(played.volume, 1.0f);
        }
        EXPECT_EQ(misc, c.variation != nullptr ? 1 : 0);
    }
}

TEST(TutorialDinoTest, TheShakeRisesAndDiesWithinItsFades) {
    DialogueRig rig;
    rig.guide->SetAction("shake");
    ASSERT_EQ(rig.shaker.ActiveShakes(), 1);
    // A tenth of a second in, a second out.
    rig.shaker.Update(1.05f, nullptr);
    // The fades total 1.1 s: the shake is alive at 1.05 s and gone at 1.15 s.
    EXPECT_EQ(rig.shaker.ActiveShakes(), 1);
    rig.shaker.Update(0.1f, nullptr);
    EXPECT_EQ(rig.shaker.ActiveShakes(), 0);
}

TEST(TutorialDinoTest, ASecondSparkleBurstsAgainAfterTheFirstHasFaded) {
    DialogueRig rig;
    rig.guide->PlayParticle("sparkle");
    // The cap of 600 steps turns an effect that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 600 && rig.sparkle->IsPlaying(); ++i) rig.sparkle->Update(DialogueRig::kStep, rig.random);
    ASSERT_FALSE(rig.sparkle->IsPlaying());
    ASSERT_TRUE(rig.sparkle->ActiveSelf()) << "effects are switched on, never off";
    // The object is still active here, so switching it on cannot be what restarts the burst.
    rig.guide->PlayParticle("sparkle");
    EXPECT_TRUE(rig.sparkle->IsPlaying());
}

TEST(TutorialDinoTest, AGuideThatIsNotBeingPlayedIgnoresEverything) {
    DialogueRig rig;
    engine::SceneObject& otherObject = rig.canvas.AddChild<engine::SceneObject>("otherGuide");
    TutorialDino& other = otherObject.AddComponent<TutorialDino>();
    rig.manager->tutorialDino = &other;
    rig.guide->EmotionChanger(Emotion::wince);
    rig.guide->SetAction("shake");
    rig.guide->SetAction("sparkle");
    rig.guide->PlayParticle("rain");
    EXPECT_EQ(rig.ShownFace(), 0);
    EXPECT_EQ(rig.shaker.ActiveShakes(), 0);
    EXPECT_FALSE(rig.sparkle->ActiveSelf());
    EXPECT_FALSE(rig.rain->ActiveSelf());
    EXPECT_TRUE(rig.audio.played.empty());

    rig.manager->tutorialDino = rig.guide;
    rig.guide->EmotionChanger(Emotion::wince);
    // The roles are now reversed: a Reset from the guide not being played must leave the wince
    // face, 2, rather than clear it to 0.
    other.Reset();
    EXPECT_EQ(rig.ShownFace(), 2);
}

}  // namespace
}  // namespace tarvokan
