#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace tarvokan::engine {

struct Song {
    std::string name;
    float lengthSeconds = 1.0f;  // > 0: when the song ends, computed from its notes
    int id = 0;                  // which authored piece the backend plays (its index in the music content)
};

struct Playlist {
    std::string name;
    std::vector<Song> songs;
    bool looping = true;  // as authored; applied each time the playlist is switched to
};

// The music's playlist controller: which named playlist plays, which song and how far into it, whether
// the playlist loops and whether it is muted. Songs end by game time at their computed length, here on
// the main thread, so the music flow runs the same with a device, headless and in tests; a sound backend
// only follows what it names.
class PlaylistController {
public:
    // The song that just ended, by name.
    Event<std::string_view> OnSongEnded;

    // The authored playlists; a playlist not among them plays nothing, but is named all the same.
    void SetPlaylists(std::vector<Playlist> playlists) { playlists_ = std::move(playlists); }

    // Starts the named playlist from its first song, with the playlist's own looping setting.
    void ChangePlaylist(std::string_view playlistName);
    // Whether the playing playlist starts over after its last song (until it is switched again).
    void SetLooping(bool isLooping) { looping_ = isLooping; }
    // The playlist the music flow switches to once this one has played out (an unknown name: none), so
    // a backend can load its first song ahead. A switch forgets it.
    void SetFollowingPlaylist(std::string_view playlistName);
    void ToggleMute() { muted_ = !muted_; }
    // Game time passes: the playing song ends once it has played its length.
    void Advance(float seconds);
    // The song has played to its end: on to the next, round again if looping, else silence.
    void SongFinished(std::string_view songName);

    const std::string& CurrentPlaylist() const { return playlist_; }
    int SongIndex() const { return songIndex_; }
    // The song playing now; null when the playlist is unknown or has played out.
    const Song* CurrentSong() const;
    // The song that begins when the current one ends, as far as is known now: the next in the playlist,
    // the first again if it loops, else the following playlist's first; null when none is known.
    const Song* NextSong() const;
    // Songs in the playing playlist (0 for an unknown one).
    int SongCount() const { return current_ != nullptr ? static_cast<int>(current_->songs.size()) : 0; }
    // Seconds the current song has played.
    float SongTime() const { return songTime_; }
    bool IsLooping() const { return looping_; }
    bool IsMuted() const { return muted_; }
    // How many times a playlist was started: lets a caller see a restart of the same playlist.
    int ChangeCount() const { return changes_; }
    // How many times a song began (a switch, the next song, a loop): a backend starts the current song
    // whenever this moves.
    int SongStarts() const { return starts_; }

private:
    const Playlist* Find(std::string_view playlistName) const;

    std::vector<Playlist> playlists_;
    std::string playlist_;
    const Playlist* current_ = nullptr;  // in playlists_, or null for an unknown name
    const Playlist* following_ = nullptr;  // in playlists_, or null
    int songIndex_ = 0;
    float songTime_ = 0.0f;  // seconds into the current song
    int changes_ = 0;
    int starts_ = 0;
    bool looping_ = true;
    bool muted_ = false;
};

}  // namespace tarvokan::engine
