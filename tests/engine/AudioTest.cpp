/*
 * Checks how long sounds count as playing, which variation and pitch step a play picks, and what
 * the recording back end remembers. No sound is heard: time moves only through Advance, so clip
 * lengths can be tested exactly. TwoGroups supplies the bank whose layer times give the expected
 * lengths. The same cases run against the silent and the recording managers, which must agree, and
 * ClipTimers is also tested on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Audio.h"

namespace tarvokan::engine {
namespace {

// Two groups: one of two variations of different lengths, one whose pitch is rendered in steps.
SoundBank TwoGroups() {
    // Short lasts 0.1 s. Long lasts until its last layer ends, 0.2 + 0.3 = 0.5 s, not the sum of
    // its layers' durations. Tap has that same late layer alone, so its delay counts towards its
    // 0.5 s too.
    SoundBank bank;
    ToneLayer tenth;
    tenth.duration = 0.1f;
    ToneLayer half = tenth;
    half.delay = 0.2f;
    half.duration = 0.3f;  // ends at 0.5 s
    bank.groups.push_back(SoundGroup{"Voice", {{"Short", {tenth}}, {"Long", {tenth, half}}}});
    SoundGroup tap{"Tap", {{"Tap", {half}}}};
    tap.minPitch = 1.0f;
    tap.maxPitch = 2.0f;
    // Three steps from 1 to 2 give the pitches 1, 1.5 and 2, numbered from 0.
    tap.pitchSteps = 3;
    bank.groups.push_back(tap);
    return bank;
}

TEST(ClipTimers, APlayLastsItsClipsLengthAtThePitchPlayedInGameTime) {
    const SoundBank bank = TwoGroups();
    struct Case {
        const char* group;
        const char* variation;
        float pitch;
        float seconds;  // advanced after the play
        bool playing;
    };
    // Pitches outside the group's range act as its nearest end: 9 plays at 2 and is over by 0.25
    // s, 0.1 plays at 1 and lasts 0.5 s. At 1.4 the length is 0.5 / 1.5 = 0.333 s, which the 0.33
    // and 0.34 rows bracket.
    const Case cases[] = {
        {"Voice", "Short", 1.0f, 0.09f, true},  {"Voice", "Short", 1.0f, 0.11f, false},
        {"Voice", "Long", 1.0f, 0.49f, true},   {"Voice", "Long", 1.0f, 0.51f, false},
        // The first of the group's variations taken in turn: "Short".
        {"Voice", "", 1.0f, 0.11f, false},      {"Voice", "Missing", 1.0f, 0.11f, false},
        // Pitch 2 plays the half second in a quarter; 1.4 is rendered as the nearest step, 1.5.
        {"Tap", "", 2.0f, 0.24f, true},         {"Tap", "", 2.0f, 0.26f, false},
        {"Tap", "", 1.4f, 0.33f, true},         {"Tap", "", 1.4f, 0.34f, false},
        {"Tap", "", 9.0f, 0.26f, false},        {"Tap", "", 0.1f, 0.49f, true},
        {"Nothing", "", 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.variation + " at " + std::to_string(c.pitch) + " after " +
                     std::to_string(c.seconds));
        SilentAudio silent;
        RecordingAudio recorder;
        for (AudioManager* audio : {static_cast<AudioManager*>(&silent), static_cast<AudioManager*>(&recorder)}) {
            audio->UseEffects(bank);
            audio->PlaySound(c.group, c.variation, 1.0f, c.pitch);
            // Time passes in frames, as the scene advances it.
            const int frames = 10;
            for (int i = 0; i < frames; ++i) audio->Advance(c.seconds / frames);
            EXPECT_EQ(audio->IsPlaying(c.group), c.playing);
            // The group is a char pointer, so it is wrapped in std::string to compare the text and
            // not the addresses.
            EXPECT_FALSE(audio->IsPlaying(c.group == std::string("Voice") ? "Tap" : "Voice"));
        }
    }
}

TEST(ClipTimers, WithoutEffectsNothingPlaysAndAnUnnamedVariationGoesRound) {
    SilentAudio silent;
    silent.PlaySound("Voice", "", 1.0f, 1.0f);
    EXPECT_FALSE(silent.IsPlaying("Voice"));

    const SoundBank bank = TwoGroups();
    ClipTimers timers;
    timers.UseBank(&bank);
    EXPECT_EQ(timers.Start("Voice", "", 1.0f).variation, 0);
    EXPECT_EQ(timers.Start("Voice", "", 1.0f).variation, 1);
    EXPECT_EQ(timers.Start("Voice", "", 1.0f).variation, 0);
    EXPECT_EQ(timers.Start("Voice", "Long", 1.0f).variation, 1);
    // 1.9 lies nearer to 2 than to 1.5, hence step 2.
    EXPECT_EQ(timers.Start("Tap", "", 1.9f).pitchStep, 2);
    EXPECT_EQ(timers.Start("Elsewhere", "", 1.0f).group, -1);
    // A short play never cuts a longer one still sounding.
    timers.Advance(1.0f);
    timers.Start("Voice", "Long", 1.0f);
    timers.Start("Voice", "Short", 1.0f);
    // 0.3 s is past the end of Short and before the end of Long, so the group still plays only if
    // the later, shorter start left the longer end time standing.
    timers.Advance(0.3f);
    EXPECT_TRUE(timers.IsPlaying("Voice"));
}

TEST(RecordingAudio, KeepsTheLatestPlaysInABoundedRing) {
    RecordingAudio audio;
    // Goes round the ring several times and stops partway through a round, so the oldest entry
    // does not sit at the start of the storage.
    const std::size_t plays = RecordingAudio::PlayedRing::kCapacity * 3 + 5;
    // The volume carries the play's index, which lets the checks below tell which plays were kept:
    // with capacity C, plays 2C + 5 to 3C + 4.
    for (std::size_t i = 0; i < plays; ++i) audio.PlaySound("Tap", "", static_cast<float>(i), 1.0f);
    ASSERT_EQ(audio.played.size(), RecordingAudio::PlayedRing::kCapacity);
    EXPECT_EQ(audio.played.Total(), plays);
    EXPECT_FLOAT_EQ(audio.played.front().volume, static_cast<float>(plays - RecordingAudio::PlayedRing::kCapacity));
    EXPECT_FLOAT_EQ(audio.played.back().volume, static_cast<float>(plays - 1));
    float expected = audio.played.front().volume;
    for (const RecordingAudio::Played& played : audio.played) EXPECT_FLOAT_EQ(played.volume, expected++);
    audio.played.clear();
    EXPECT_TRUE(audio.played.empty());
    audio.PlaySound("Tap", "Again", 0.5f, 1.0f);
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].variation, "Again");
}

TEST(RecordingAudio, AMutedBusKeepsThePlaysVolumeAsAskedAndItsLength) {
    const SoundBank bank = TwoGroups();
    RecordingAudio audio;
    audio.UseEffects(bank);
    audio.ToggleBusMute("SFX");
    EXPECT_TRUE(audio.IsBusMuted("SFX"));
    EXPECT_FALSE(audio.IsBusMuted("Music"));
    // Muting must change neither the volume recorded nor the timing, so game code that waits for a
    // sound to end behaves the same with effects off.
    audio.PlaySound("Voice", "Short", 0.7f, 1.0f);
    EXPECT_TRUE(audio.IsPlaying("Voice"));
    EXPECT_FLOAT_EQ(audio.played.back().volume, 0.7f);
    audio.ToggleBusMute("SFX");
    EXPECT_FALSE(audio.IsBusMuted("SFX"));
}

}  // namespace
}  // namespace tarvokan::engine
