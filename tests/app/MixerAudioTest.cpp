#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <variant>

#include <SDL_mixer.h>

#include "app/DeviceSkip.h"
#include "audio/MixerAudio.h"
#include "content/GameContent.h"
#include "core/MusicManager.h"
#include "core/Scene.h"
#include "harness/TestGame.h"

namespace tarvokan::app {
namespace {

TEST(MixerAudio, AChannelsVolumeIsTheMuteOrThePlaysOwn) {
    struct Case {
        bool muted;
        float volume;
        int expected;
    };
    // Full volume is 128, the top of SDL_mixer's scale, and 0.3 gives 38.4, which becomes 38.
    // Values outside 0 to 1 are held to the ends, so 5.0 gives 128 and -1.0 gives 0.
    for (const Case& c : {Case{false, 1.0f, 128}, Case{false, 0.3f, 38}, Case{false, 0.0f, 0}, Case{false, 5.0f, 128},
                          Case{false, -1.0f, 0}, Case{true, 1.0f, 0}, Case{true, 0.3f, 0}}) {
        EXPECT_EQ(MixerAudio::ChannelVolume(c.muted, c.volume), c.expected) << c.muted << " " << c.volume;
    }
}

// The mixer on SDL's dummy device: real channels, real chunks, nothing to hear.
class MixerOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
        ASSERT_TRUE(std::holds_alternative<GameContent>(loaded));
        content = std::get<GameContent>(std::move(loaded));
        audio = std::make_unique<MixerAudio>(content.music, log);
        audio->UseEffects(content.sounds);
        audio->Open();
        const engine::PlaylistController none;
        Await([&] { return audio->IsOpen() || log.Contains("audio: no sound device"); }, &none);
        if (!audio->IsOpen()) TARVOKAN_SKIP_WITHOUT_DEVICE("no dummy audio device");
    }
    void TearDown() override {
        audio.reset();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // Frames until `done` holds, one each time the mixer's threads hand something over; false when
    // five seconds pass without.
    template <class Done>
    bool Await(Done done, const engine::PlaylistController* music = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            const int seen = audio->HandOvers();
            if (music != nullptr) audio->Update(*music);
            if (done()) return true;
            if (!audio->AwaitHandOver(seen, deadline)) return done();
        }
    }

    engine::DebugLog log;
    GameContent content;
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(MixerOnDummyDevice, EachPlaySetsItsChannelSoAMuteOutweighsAnyVolume) {
    // Asked before synthesis is done, a sound is skipped, but still lasts its length.
    ASSERT_TRUE(Await([&] { return audio->EffectsReady(); }));
    struct Step {
        bool toggleMute;
        float volume;
        int expected;
    };
    // The mute lasts from row to row: 0.5 x 128 = 64, muted 0, still muted 0, unmuted 128, then
    // 0.25 x 128 = 32.
    const Step steps[] = {{false, 0.5f, 64}, {true, 1.0f, 0}, {false, 0.25f, 0}, {true, 1.0f, 128}, {false, 0.25f, 32}};
    for (const Step& step : steps) {
        if (step.toggleMute) audio->ToggleBusMute("SFX");
        audio->PlaySound("MiscUI", "ClickPop", step.volume, 1.0f);
        ASSERT_GE(audio->LastChannel(), 0) << Mix_GetError();
        // A volume of -1 asks for the present value without setting it.
        EXPECT_EQ(Mix_Volume(audio->LastChannel(), -1), step.expected) << step.volume;
        EXPECT_TRUE(audio->IsPlaying("MiscUI"));
    }
    // The rising egg taps have clips at every pitch they ask for; an unknown group plays nothing.
    for (float pitch : {1.0f, 1.37f, 2.0f}) {
        audio->PlaySound("EggTap", "", 1.0f, pitch);
        ASSERT_GE(audio->LastChannel(), 0);
        EXPECT_TRUE(Mix_Playing(audio->LastChannel()));
    }
    audio->PlaySound("NoSuchGroup", "", 1.0f, 1.0f);
    EXPECT_FALSE(audio->IsPlaying("NoSuchGroup"));
}

TEST_F(MixerOnDummyDevice, TheSongThePlaylistNamesIsLoadedOffTheMainThreadAndReplacedOnASwitch) {
    if (Mix_HasMusicDecoder("MIDI") == 0) TARVOKAN_SKIP_WITHOUT_DEVICE("no MIDI player on this machine");
    engine::PlaylistController music;
    music.SetPlaylists(content.music.playlists);
    music.ChangePlaylist("Intro Music");
    const int intro = music.CurrentSong()->id;
    audio->Update(music);
    EXPECT_EQ(audio->LoadedSong(), -1) << "the load did not wait for the frame";
    ASSERT_TRUE(Await([&] { return audio->LoadedSong() == intro; }, &music));
    EXPECT_TRUE(log.Contains("audio: playing song IntroHum"));
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    music.ChangePlaylist("Battle Music");
    const int battle = music.CurrentSong()->id;
    ASSERT_TRUE(Await([&] { return audio->LoadedSong() == battle; }, &music));
    EXPECT_TRUE(log.Contains("audio: playing song " + music.CurrentSong()->name));

    // Muted through the volume, the song keeps its place.
    music.ToggleMute();
    audio->Update(music);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music.ToggleMute();
    audio->Update(music);
    EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::kMusicVolume);
}

TEST_F(MixerOnDummyDevice, TheIntroLoadsEachNextSongAheadAndTheGymMusicLoopsInTheMixer) {
    if (Mix_HasMusicDecoder("MIDI") == 0) TARVOKAN_SKIP_WITHOUT_DEVICE("no MIDI player on this machine");
    // The game's own music flow: its controller, with the music manager following each song's end.
    harness::TestGame game;
    game.Start();
    engine::PlaylistController& music = game.scene().musicPlaylist;
    ASSERT_EQ(music.CurrentPlaylist(), MusicManager::kIntroPlaylist);
    const int hum = music.CurrentSong()->id;
    const int theme = music.NextSong()->id;
    ASSERT_TRUE(Await([&] { return audio->LoadedSong() == hum && audio->PreloadedSong() == theme; }, &music));
    EXPECT_FALSE(audio->MixerLoops());

    // The clock ends each intro song; the next one starts in the same frame, with no load to wait for.
    const char* gymSong = content.music.playlists[1].songs.front().name.c_str();
    music.SongFinished("IntroHum");
    audio->Update(music);
    EXPECT_EQ(audio->LoadedSong(), theme);
    EXPECT_FALSE(audio->MixerLoops());
    const int gym = music.NextSong()->id;
    ASSERT_TRUE(Await([&] { return audio->PreloadedSong() == gym; }, &music)) << gymSong;
    music.SongFinished("DinoTheme");
    audio->Update(music);
    EXPECT_EQ(audio->LoadedSong(), gym);
    EXPECT_EQ(audio->PreloadedSong(), -1);

    // A playlist of one looping song: the mixer loops it, and the clock coming round does not restart it.
    EXPECT_TRUE(audio->MixerLoops());
    const int starts = audio->MusicStarts();
    for (int loop = 0; loop < 3; ++loop) {
        music.SongFinished(music.CurrentSong()->name);
        audio->Update(music);
    }
    EXPECT_EQ(audio->MusicStarts(), starts);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A switch back to the same playlist starts it from the top; one that stops looping ends with the clock.
    music.ChangePlaylist(MusicManager::kGamePlaylist);
    audio->Update(music);
    EXPECT_EQ(audio->MusicStarts(), starts + 1);
    music.SetLooping(false);
    music.SongFinished(music.CurrentSong()->name);
    audio->Update(music);
    EXPECT_FALSE(audio->MixerLoops());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace tarvokan::app
