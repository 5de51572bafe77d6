// The desktop's real sound path rendered offline through SDL's disk driver and listened to by measure:
// the music's loops, the mix's peak and the moments that must stand over the music.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <variant>

#include "app/DeviceSkip.h"
#include "audio/DiskRender.h"
#include "audio/SoundMeter.h"
#include "audio/SoundSynth.h"
#include "content/GameContent.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

class SoundRender : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
        ASSERT_TRUE(std::holds_alternative<GameContent>(loaded));
        content = std::get<GameContent>(std::move(loaded));
    }
    double SongSeconds(const std::string& playlist) const {
        for (const engine::Playlist& list : content.music.playlists) {
            if (list.name == playlist) return list.songs.front().lengthSeconds;
        }
        return 0.0;
    }
    // Renders, or skips the test where this machine cannot play music.
    bool Render(DiskRenderPlan& plan, DiskRender& render) {
        plan.file = scratch.Path() / "out.raw";
        render = RenderThroughDisk(content.music, content.sounds, plan);
        if (!render.error.empty()) {
            ADD_FAILURE() << render.error << "\n" << render.log;
            return false;
        }
        return true;
    }
    // The clip the mixer plays for an effect, at the volume the game asks.
    double EffectDb(const std::string& group, const std::string& variation, float volume) const {
        const engine::SoundGroup& sounds = content.sounds.groups[static_cast<std::size_t>(content.sounds.IndexOf(group))];
        double sum = 0.0;
        int count = 0;
        for (const engine::SoundVariation& each : sounds.variations) {
            if (!variation.empty() && each.name != variation) continue;
            sum += ClipRmsDb(RenderMono(each, 44100, 1.0f), volume);
            ++count;
        }
        return sum / count;
    }

    test::ScratchDirectory scratch;
    GameContent content;
};

TEST_F(SoundRender, LoopingSongsHaveNoHoleWhenTheGameClockDriftsAndTheLoudestBattlePeaksUnderMinusOneDbfs) {
    if (::getenv("SDL_SOUNDFONTS") == nullptr && !std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
        TARVOKAN_SKIP_WITHOUT_DEVICE("no soundfont");
    }
    struct Case {
        const char* playlist;
        double clockRate;  // the game's clock slow or fast against the device's
        std::vector<std::pair<const char*, float>> moments;  // of MiscUI, at the volume the game plays them
    };
    const Case cases[] = {{"Battle Music", 0.97, {{"Special", 1.0f}, {"Victory", 1.0f}}}, {"Game Music", 1.03, {{"LevelUp", 0.8f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playlist);
        const double song = SongSeconds(c.playlist);
        DiskRenderPlan plan;
        plan.playlist = c.playlist;
        // Past a loop by the game's clock and the device's both, then every sound of a battle at once.
        const double burstAt = song * 1.1 / std::min(1.0, c.clockRate);
        plan.seconds = burstAt + 2.0;
        bool burst = false;
        plan.along = [&](MixerAudio& mixer, engine::PlaylistController&, double heard) {
            if (burst || heard < burstAt) return;
            burst = true;
            for (const char* variation : {"Special", "Victory", "Potion", "BattleStart", "LevelUp"}) mixer.PlaySound("MiscUI", variation, 1.0f, 1.0f);
            for (const char* group : {"Stomp", "Thump", "Rumble", "Headbutt", "Roar", "ArenaHit"}) mixer.PlaySound(group, "", 1.0f, 1.0f);
        };
        DiskRender render;
        if (!Render(plan, render)) return;
        if (render.log.find("no MIDI player") != std::string::npos) TARVOKAN_SKIP_WITHOUT_DEVICE("no MIDI player");
        ASSERT_TRUE(burst);
        const auto frames = [&](double seconds) { return static_cast<long>(seconds * render.rate); };
        const SoundFigures music = Measure(render.samples, render.channels, render.rate, render.songStartFrame, frames(burstAt - 0.2));
        EXPECT_TRUE(music.holes.empty()) << "a hole at " << music.holes.front().startSeconds << " s of "
                                         << music.holes.front().seconds * 1000 << " ms\n" << render.log;
        EXPECT_NEAR(music.seconds, burstAt - 0.2, 0.05);
        // Every effect at once sums far past full scale; the limiter keeps the mix under -1 dBFS.
        const SoundFigures all = Measure(render.samples, render.channels, render.rate, render.songStartFrame, -1);
        EXPECT_LE(all.peakDb, -1.0);
        EXPECT_GT(all.peakDb, -3.0) << "the burst was not heard";

        // The moments sit at least 3 dB over this music (over one pass of the song), the enemy's attacks
        // (0.3) heard under it, no more than 6 dB down.
        const double musicDb = Measure(render.samples, render.channels, render.rate, render.songStartFrame, frames(song)).rmsDb;
        EXPECT_GT(musicDb, -30.0);
        for (const auto& [moment, volume] : c.moments) EXPECT_GE(EffectDb("MiscUI", moment, volume) - musicDb, 3.0) << moment;
        if (std::string(c.playlist) == "Game Music") {
            for (const char* group : {"Hatch", "DialogueVoice"}) EXPECT_GE(EffectDb(group, "", 1.0f) - musicDb, 3.0) << group;
        } else {
            for (const DinoInfo& info : content.dinosaurs.dinosaurs) {
                EXPECT_GE(EffectDb(info.basicAttackSoundGroup, "", 0.3f) - musicDb, -6.0) << info.basicAttackSoundGroup;
            }
        }
    }
}

}  // namespace
}  // namespace tarvokan::app
