#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <variant>

#include "audio/SoundSynth.h"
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
            for (int step : {0, group.pitchSteps - 1}) {
                SCOPED_TRACE(group.name + "/" + variation.name + " step " + std::to_string(step));
                const float pitch = engine::PitchOfStep(group, step);
                const std::vector<float> samples = RenderMono(variation, kRate, pitch);
                EXPECT_NEAR(static_cast<double>(samples.size()), variation.Length() / pitch * kRate, 1.0);
                EXPECT_GT(Rms(samples), 0.01);
                // No gain of the mix drives a clip into the clamp at full scale, which would distort it.
                for (float sample : samples) ASSERT_LT(std::fabs(sample), 0.99f);
                // Every layer fades out: the last sample is near silence, no click at the end.
                EXPECT_LT(std::fabs(samples.back()), 0.05f);
            }
        }
    }
}

// Of a steady tone's power, the part that lies away from its harmonics, in dB: what folded back from
// above Nyquist. Hann-windowed DFT of 0.1 s (10 Hz bins) from the middle of the clip.
double FoldedBackDb(const std::vector<float>& samples, int rate, double fundamentalHz) {
    const std::size_t n = static_cast<std::size_t>(rate / 10);
    const std::size_t from = samples.size() / 2 - n / 2;
    std::vector<double> windowed(n);
    for (std::size_t i = 0; i < n; ++i) {
        windowed[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
    }
    double harmonic = 0.0;
    double folded = 0.0;
    for (std::size_t bin = 1; bin < n / 2; ++bin) {
        double re = 0.0;
        double im = 0.0;
        const double step = 2.0 * std::numbers::pi * static_cast<double>(bin) / static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            re += windowed[i] * std::cos(step * static_cast<double>(i));
            im -= windowed[i] * std::sin(step * static_cast<double>(i));
        }
        const double hz = static_cast<double>(bin) * rate / static_cast<double>(n);
        const double nearest = std::round(hz / fundamentalHz) * fundamentalHz;
        // The window's leakage falls under -60 dB ten bins from a harmonic.
        (std::fabs(hz - nearest) <= 100.0 ? harmonic : folded) += re * re + im * im;
    }
    return 10.0 * std::log10(folded / harmonic);
}

TEST(SoundSynth, SquareAndSawAreBandLimited) {
    // A high note whose harmonics run far past Nyquist. Smoothing each jump over two samples (PolyBLEP)
    // still folded -27 dB of them back here; a sum of harmonics up to Nyquist leaves only the window's
    // own leakage.
    for (engine::Wave wave : {engine::Wave::Square, engine::Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const engine::SoundVariation tone{"Tone", {engine::ToneLayer{wave, 2500, 2500, 0, 0.6f, 0.3f, 0.5f}}};
        EXPECT_LT(FoldedBackDb(RenderMono(tone, 44100, 1.0f), 44100, 2500.0), -50.0);
    }
}

TEST(SoundSynth, ConvertsToTheDevicesFormatAndChannels) {
    engine::SoundVariation beep{"Beep", {engine::ToneLayer{engine::Wave::Square, 440, 440, 0, 0.1f, 0.0f, 0.5f}}};
    const std::vector<float> mono = RenderMono(beep, 48000, 1.0f);
    ASSERT_EQ(mono.size(), 4800u);
    struct Case {
        SDL_AudioFormat format;
        int channels;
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
    // A square wave at half gain, a quarter period in: both channels hold the same 16-bit value, about
    // half scale.
    const std::size_t frame = 48000 / 440 / 4;
    std::int16_t quarter[2];
    std::memcpy(quarter, bytes.data() + frame * 4, sizeof quarter);
    EXPECT_EQ(quarter[0], quarter[1]);
    EXPECT_NEAR(quarter[0], mono[frame] * 32768.0f, 2.0f);
    EXPECT_NEAR(quarter[0], 16384, 16384 * 0.1);
}

}  // namespace
}  // namespace tarvokan::app
