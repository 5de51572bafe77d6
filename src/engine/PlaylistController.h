#pragma once

#include <string>
#include <string_view>

#include "engine/Event.h"

namespace tarvokan::engine {

// The music's playlist controller: which named playlist plays, from which song, whether it loops and
// whether it is muted. A sound backend reads it to play and calls SongFinished when a song ends; with no
// backend the state is kept all the same, so the game's music flow runs and is checked without a device.
class PlaylistController {
public:
    // The song that just ended, by name.
    Event<std::string_view> OnSongEnded;

    // Starts the named playlist from its first song.
    void ChangePlaylist(std::string_view playlistName) {
        playlist_.assign(playlistName.data(), playlistName.size());
        songIndex_ = 0;
        ++changes_;
    }
    void SetLooping(bool isLooping) { looping_ = isLooping; }
    void ToggleMute() { muted_ = !muted_; }
    // Called by the backend when a song has played to its end.
    void SongFinished(std::string_view songName) {
        ++songIndex_;
        OnSongEnded.Raise(songName);
    }

    const std::string& CurrentPlaylist() const { return playlist_; }
    int SongIndex() const { return songIndex_; }
    bool IsLooping() const { return looping_; }
    bool IsMuted() const { return muted_; }
    // How many times a playlist was started: lets a caller see a restart of the same playlist.
    int ChangeCount() const { return changes_; }

private:
    std::string playlist_;
    int songIndex_ = 0;
    int changes_ = 0;
    bool looping_ = true;
    bool muted_ = false;
};

}  // namespace tarvokan::engine
