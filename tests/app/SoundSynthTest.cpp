/*
 * Follows the synthesised sounds from their description to the bytes a device takes. One test
 * looks up the groups the game plays in the built bank, the next renders the bank's clips to mono
 * floats at the first and last pitch step, and the last converts a rendered tone to several device
 * formats. That tone is built by hand, so its size and first sample can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <variant>

#include "app/SoundSynth.h"
#include "content/GameContent.h"
#include "content/SoundEffects.h"
#include "dinosaurs/DinoType.h"

namespace tarvokan::app {
namespace {

// Loudness of a clip as root mean square: a steady 0.5 gives 0.5, silence gives 0. An empty clip
// also counts as 0 instead of dividing by zero, so it fails the audibility check.
double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SoundEffects, EveryGroupTheGamePlaysHasAudibleVariations) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    // The message after << is evaluated only when the assertion fails; on success
    // std::get<ContentError> would throw.
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const GameContent& content = std::get<GameContent>(loaded);
    const engine::SoundBank bank = BuildSoundEffects();

    // The groups and variations played by name in the code, and those named by the content.
    std::vector<std::pair<std::string, std::string>> played = {
        {"MiscUI", "ClickPop"}, {"MiscUI", "ClickPop2"}, {"MiscUI", "Paper"}, {"MiscUI", "Popup"},
        {"MiscUI", "PopupClose"}, {"MiscUI", "BattleStart"}, {"MiscUI", "Prestige"}, {"MiscUI", "Victory"},
        {"MiscUI", "Defeat"}, {"MiscUI", "LevelUp"}, {"MiscUI", "Potion"}, {"MiscUI", "Special"},
        {"EggTap", ""}, {"BigCrack", ""}, {"Hatch", ""}, {"DialogueVoice", ""}, {"DialoguePunctuation", ""},
        {"DialogueMisc", "Sparkle"}, {"DialogueMisc", "Rain"}};
    // Greeting groups are looked up by a name built from the type, so a dinosaur type added
    // without such a group in the bank fails here.
    for (DinoType type : kAllDinoTypes) played.emplace_back(std::string(DinoTypeName(type)) + "Greeting", "");
    for (const DinoInfo& info : content.dinosaurs.dinosaurs) played.emplace_back(info.basicAttackSoundGroup, "");

    for (const auto& [groupName, variationName] : played) {
        SCOPED_TRACE(groupName + "/" + variationName);
        const int index = bank.IndexOf(groupName);
        // Has to stop the test before the cast below, which would turn a negative index into a
        // huge one.
        ASSERT_GE(index, 0);
        const engine::SoundGroup& group = bank.groups[static_cast<std::size_t>(index)];
        ASSERT_FALSE(group.variations.empty());
        // An empty variation name asks for no particular one, so it counts as found from the
        // start.
        bool found = variationName.empty();
        for (const engine::SoundVariation& variation : group.variations) {
            found = found || variation.name == variationName;
            EXPECT_GT(variation.Length(), 0.02f);
            EXPECT_LT(variation.Length(), 2.0f);
        }
        EXPECT_TRUE(found);
    }
}

TEST(SoundSynth, ClipsLastTheirLengthAtEachPitchStayInRangeAndAreHeard) {
    const engine::SoundBank bank = BuildSoundEffects();
    constexpr int kRate = 44100;
    for (const engine::SoundGroup& group : bank.groups) {
        for (const engine::SoundVariation& variation : group.variations) {
            // The two ends of the pitch range. A group with a single step is simply tested twice
            // at step 0.
            for (int step : {0, group.pitchSteps - 1}) {
                SCOPED_TRACE(group.name + "/" + variation.name + " step " + std::to_string(step));
                const float pitch = engine::PitchOfStep(group, step);
                const std::vector<float> samples = RenderMono(variation, kRate, pitch);
                // A higher pitch plays the clip faster and so makes it shorter: 0.5 s at pitch 2
                // gives 0.5 / 2 x 44100 = 11025 samples. One sample of slack covers rounding.
                EXPECT_NEAR(static_cast<double>(samples.size()), variation.Length() / pitch * kRate, 1.0);
                EXPECT_GT(Rms(samples), 0.01);
                for (float sample : samples) ASSERT_LE(std::fabs(sample), 1.0f);
                // Every layer fades out: the last sample is near silence, no click at the end.
                EXPECT_LT(std::fabs(samples.back()), 0.05f);
            }
        }
    }
}

TEST(SoundSynth, ConvertsToTheDevicesFormatAndChannels) {
    engine::SoundVariation beep{"Beep", {engine::ToneLayer{engine::Wave::Square, 440, 440, 0, 0.1f, 0.0f, 0.5f}}};
    const std::vector<float> mono = RenderMono(beep, 48000, 1.0f);
    // 0.1 s at 48000 Hz.
    ASSERT_EQ(mono.size(), 4800u);
    struct Case {
        SDL_AudioFormat format;
        int channels;
        // Channels times bytes per sample: 16-bit stereo takes 2 x 2 = 4, 32-bit stereo 2 x 4 = 8,
        // 8-bit mono 1.
        std::size_t bytesPerFrame;
    };
    for (const Case& c : {Case{AUDIO_S16SYS, 2, 4}, Case{AUDIO_F32SYS, 1, 4}, Case{AUDIO_S32SYS, 2, 8}, Case{AUDIO_U8, 1, 1}}) {
        SCOPED_TRACE(c.format);
        std::string error;
        const std::vector<std::uint8_t> bytes = ToDeviceFormat(mono, 48000, c.format, c.channels, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(bytes.size(), mono.size() * c.bytesPerFrame);
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    bytes = ToDeviceFormat(mono, 48000, AUDIO_S16SYS, 2, error);
    // A square wave at half gain: the first frame's two channels hold the same 16-bit half-scale value.
    std::int16_t first[2];
    std::memcpy(first, bytes.data(), sizeof first);
    EXPECT_EQ(first[0], first[1]);
    // Half of 32768 is 16384; the slack allows for the converter's scaling and rounding.
    EXPECT_NEAR(first[0], 16384, 64);
}

}  // namespace
}  // namespace tarvokan::app
