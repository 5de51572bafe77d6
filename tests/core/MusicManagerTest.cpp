#include <gtest/gtest.h>

#include <string>

#include "core/MusicManager.h"
#include "core/Scene.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

TEST(MusicFlow, IntroSongsHandOverToTheLoopingGymMusic) {
    harness::TestGame game;
    game.Start();
    engine::PlaylistController& music = game.scene().musicPlaylist;
    EXPECT_EQ(music.CurrentPlaylist(), "Intro Music");
    EXPECT_TRUE(music.IsLooping());

    music.SongFinished("IntroHum");
    EXPECT_FALSE(music.IsLooping());
    EXPECT_EQ(music.CurrentPlaylist(), "Intro Music");

    // A song the flow does not know changes nothing.
    music.SongFinished("SomethingElse");
    EXPECT_EQ(music.CurrentPlaylist(), "Intro Music");
    EXPECT_FALSE(music.IsLooping());

    music.SongFinished("DinoTheme");
    EXPECT_EQ(music.CurrentPlaylist(), "Game Music");
    EXPECT_EQ(music.SongIndex(), 0);
    EXPECT_TRUE(music.IsLooping());
}

// The length of the song playing now, from the shipped music.
float CurrentLength(const engine::PlaylistController& music) {
    const engine::Song* song = music.CurrentSong();
    return song != nullptr ? song->lengthSeconds : 0.0f;
}

// Runs game time until the song playing now has ended (and a little over).
void RunPastSong(harness::TestGame& game) { game.RunSeconds(CurrentLength(game.scene().musicPlaylist) + 0.1f); }

TEST(MusicFlow, SongsEndAtTheirLengthAndTheGymMusicKeepsLooping) {
    harness::TestGame game;
    game.Start();
    const engine::PlaylistController& music = game.scene().musicPlaylist;
    ASSERT_NE(music.CurrentSong(), nullptr);
    EXPECT_EQ(music.CurrentSong()->name, "IntroHum");
    game.RunSeconds(CurrentLength(music) - 0.2f);
    EXPECT_EQ(music.CurrentSong()->name, "IntroHum") << "ended before its length";
    game.RunSeconds(0.3f);
    ASSERT_NE(music.CurrentSong(), nullptr);
    EXPECT_EQ(music.CurrentSong()->name, "DinoTheme");
    EXPECT_FALSE(music.IsLooping());
    RunPastSong(game);
    EXPECT_EQ(music.CurrentPlaylist(), "Game Music");
    ASSERT_NE(music.CurrentSong(), nullptr);
    const std::string gymSong = music.CurrentSong()->name;
    for (int round = 0; round < 3; ++round) {
        const int starts = music.SongStarts();
        RunPastSong(game);
        SCOPED_TRACE(round);
        ASSERT_NE(music.CurrentSong(), nullptr) << "the gym music stopped";
        EXPECT_GT(music.SongStarts(), starts);
        EXPECT_EQ(music.CurrentPlaylist(), "Game Music");
    }
    EXPECT_TRUE(game.log.Contains("music: song IntroHum ended"));
    EXPECT_TRUE(game.log.Contains("music: Game Music starts"));
    EXPECT_TRUE(game.log.Contains("music: song " + gymSong + " ended"));
}

// Once "IntroHum" had ended, the one looping flag stayed off: a battle chosen during "DinoTheme" played
// its music once, the return played the gym music once, then silence for good.
TEST(MusicFlow, ABattleEnteredDuringTheIntroAndTheReturnKeepLoopingTheirPlaylists) {
    harness::TestGame game;
    game.Start();
    engine::PlaylistController& music = game.scene().musicPlaylist;
    RunPastSong(game);
    ASSERT_EQ(music.CurrentSong()->name, "DinoTheme");
    ASSERT_FALSE(music.IsLooping());

    for (std::string_view playlist : {MusicManager::kBattlePlaylist, MusicManager::kGamePlaylist}) {
        SCOPED_TRACE(std::string(playlist));
        // As the battle selection and the return to the gym switch.
        music.ChangePlaylist(playlist);
        EXPECT_TRUE(music.IsLooping());
        for (int round = 0; round < 3; ++round) {
            RunPastSong(game);
            ASSERT_NE(music.CurrentSong(), nullptr) << "silent after " << round + 1 << " plays";
            EXPECT_EQ(music.CurrentPlaylist(), playlist);
        }
    }
}

TEST(MusicFlow, ADisabledManagerNoLongerFollowsTheSongs) {
    harness::TestGame game;
    game.Start();
    game.scene().musicManager->Owner().SetActive(false);
    game.scene().musicPlaylist.SongFinished("DinoTheme");
    EXPECT_EQ(game.scene().musicPlaylist.CurrentPlaylist(), "Intro Music");
}

}  // namespace
}  // namespace tarvokan
