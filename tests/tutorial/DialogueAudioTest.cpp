#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/SoundEffects.h"
#include "tutorial/DialogueAudio.h"
#include "tutorial/DialogueRig.h"

namespace tarvokan {
namespace {

using testing::DialogueRig;

constexpr const char* kVoice = "DialogueVoice";
constexpr const char* kPunctuation = "DialoguePunctuation";

std::vector<std::string> GroupsPlayed(const engine::RecordingAudio& audio) {
    std::vector<std::string> groups;
    for (const engine::RecordingAudio::Played& played : audio.played) groups.emplace_back(played.group);
    return groups;
}

TEST(DialogueAudioTest, LettersSpeakPunctuationClicksAndTheRestIsSilent) {
    struct Case {
        char32_t character;
        const char* group;  // null: no sound
    };
    const Case cases[] = {
        {U'a', kVoice},       {U'Z', kVoice},       {U'é', kVoice},       {U'ß', kVoice},       {U'Ж', kVoice},
        {U'漢', kVoice},      {U'!', kPunctuation}, {U'.', kPunctuation}, {U'-', kPunctuation}, {U'«', kPunctuation},
        {U'¿', kPunctuation}, {U'…', kPunctuation}, {U'7', nullptr},      {U'٣', nullptr},      {U' ', nullptr},
        {U'\n', nullptr},     {U'$', nullptr},      {U'+', nullptr},      {U'😀', nullptr},      {U'©', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        DialogueRig rig;
        rig.voice->ReproduceSound(c.character);
        if (c.group == nullptr) {
            EXPECT_TRUE(rig.audio.played.empty());
            continue;
        }
        ASSERT_EQ(rig.audio.played.size(), 1u);
        EXPECT_EQ(rig.audio.played[0].group, c.group);
        EXPECT_EQ(rig.audio.played[0].variation, "");
        EXPECT_FLOAT_EQ(rig.audio.played[0].volume, 1.0f);
    }
}

TEST(DialogueAudioTest, ASoundStillPlayingIsNotCutByAnotherOfItsGroup) {
    // The face changes before the first letter; each letter and the mark ask for their own group.
    struct Case {
        std::vector<std::string> playing;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {{}, {kVoice, kVoice, kPunctuation}},
        {{kVoice}, {kPunctuation}},
        {{kPunctuation}, {kVoice, kVoice}},
        {{kVoice, kPunctuation}, {}},
    };
    for (const Case& c : cases) {
        DialogueRig rig;
        rig.audio.playingGroups = c.playing;
        rig.data.conversationBlock = {"<emotion=surprised>Hi!"};
        rig.manager->PlayCurrentTutorialText(false);
        EXPECT_EQ(rig.ShownFace(), 1);
        EXPECT_TRUE(rig.audio.played.empty()) << "a sound before the first letter";
        rig.RunUntilShown();
        EXPECT_EQ(rig.line->text, "Hi!");
        EXPECT_EQ(GroupsPlayed(rig.audio), c.played);
    }
}

// With the shipped effects, a voice sound lasts its clip: letters revealed faster than that are silent,
// and the next letter after it has ended speaks again.
TEST(DialogueAudioTest, AFastRevealSpeaksOnceAClipAndAgainWhenItEnds) {
    const engine::SoundBank bank = BuildSoundEffects();
    const engine::SoundGroup& voice = bank.groups[static_cast<std::size_t>(bank.IndexOf(kVoice))];
    float longest = 0.0f;
    for (const engine::SoundVariation& variation : voice.variations) longest = std::max(longest, variation.Length());

    DialogueRig rig;
    rig.audio.UseEffects(bank);
    rig.data.conversationBlock = {"<speed=120>" + std::string(60, 'a')};
    rig.manager->PlayCurrentTutorialText(false);
    std::vector<int> framesWithVoice;
    for (int frame = 0; frame < 600 && rig.animated->IsRevealing(); ++frame) {
        const std::size_t before = rig.audio.played.size();
        rig.Frame();
        if (rig.audio.played.size() > before) framesWithVoice.push_back(frame);
    }
    ASSERT_EQ(rig.line->text, std::string(60, 'a'));
    // Half a second of letters at two a frame: far fewer voices than letters, but more than one.
    EXPECT_GT(framesWithVoice.size(), 3u);
    EXPECT_LT(framesWithVoice.size(), 30u);
    for (std::size_t i = 1; i < framesWithVoice.size(); ++i) {
        const float gap = static_cast<float>(framesWithVoice[i] - framesWithVoice[i - 1]) * DialogueRig::kStep;
        EXPECT_GE(gap + 1e-4f, std::min(longest, voice.variations[0].Length())) << i;
        // Not held back past the clip's end by more than a frame and the next letter.
        EXPECT_LE(gap, longest + 2.0f * DialogueRig::kStep) << i;
    }
}

TEST(DialogueAudioTest, OnlyTheGuideBeingPlayedSpeaks) {
    DialogueRig rig;
    engine::SceneObject& otherObject = rig.canvas.AddChild<engine::SceneObject>("otherGuide");
    TutorialDino& other = otherObject.AddComponent<TutorialDino>();
    rig.voice->tutorialDino = &other;
    rig.data.conversationBlock = {"Hello, you."};
    rig.manager->PlayCurrentTutorialText(false);
    rig.RunUntilShown();
    EXPECT_TRUE(rig.audio.played.empty());
}

TEST(DialogueAudioTest, RushedCharactersMakeNoSound) {
    DialogueRig rig;
    rig.data.conversationBlock = {"Hello there!"};
    rig.manager->PlayCurrentTutorialText(false);
    rig.Tap();
    rig.Frames(120);
    // Only the first letter was revealed before the tap.
    EXPECT_EQ(GroupsPlayed(rig.audio), std::vector<std::string>{kVoice});
}

}  // namespace
}  // namespace tarvokan
