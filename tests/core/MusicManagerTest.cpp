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

TEST(MusicFlow, ADisabledManagerNoLongerFollowsTheSongs) {
    harness::TestGame game;
    game.Start();
    game.scene().musicManager->Owner().SetActive(false);
    game.scene().musicPlaylist.SongFinished("DinoTheme");
    EXPECT_EQ(game.scene().musicPlaylist.CurrentPlaylist(), "Intro Music");
}

}  // namespace
}  // namespace tarvokan
