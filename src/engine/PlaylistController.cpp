#include "engine/PlaylistController.h"

namespace tarvokan::engine {

void PlaylistController::ChangePlaylist(std::string_view playlistName) {
    playlist_.assign(playlistName.data(), playlistName.size());
    current_ = Find(playlistName);
    following_ = nullptr;
    // The looping setting belongs to the playlist: one that was stopped looping (the intro) must not
    // leave the next one to play once and fall silent.
    looping_ = current_ != nullptr ? current_->looping : true;
    songIndex_ = 0;
    songTime_ = 0.0f;
    ++changes_;
    ++starts_;
}

const Playlist* PlaylistController::Find(std::string_view playlistName) const {
    for (const Playlist& playlist : playlists_) {
        if (playlist.name == playlistName) return &playlist;
    }
    return nullptr;
}

void PlaylistController::SetFollowingPlaylist(std::string_view playlistName) { following_ = Find(playlistName); }

const Song* PlaylistController::NextSong() const {
    if (CurrentSong() == nullptr) return nullptr;
    const std::size_t next = static_cast<std::size_t>(songIndex_) + 1;
    if (next < current_->songs.size()) return &current_->songs[next];
    if (looping_) return &current_->songs.front();
    if (following_ != nullptr && !following_->songs.empty()) return &following_->songs.front();
    return nullptr;
}

const Song* PlaylistController::CurrentSong() const {
    if (current_ == nullptr || songIndex_ < 0 || songIndex_ >= static_cast<int>(current_->songs.size())) return nullptr;
    return &current_->songs[static_cast<std::size_t>(songIndex_)];
}

void PlaylistController::Advance(float seconds) {
    const Song* song = CurrentSong();
    if (song == nullptr || !(seconds > 0.0f)) return;
    songTime_ += seconds;
    if (songTime_ >= song->lengthSeconds) SongFinished(song->name);
}

void PlaylistController::SongFinished(std::string_view songName) {
    ++songIndex_;
    songTime_ = 0.0f;
    if (current_ != nullptr && songIndex_ >= static_cast<int>(current_->songs.size()) && looping_) songIndex_ = 0;
    if (CurrentSong() != nullptr) ++starts_;
    // The name stays valid through the raise: the playlists never change once set.
    OnSongEnded.Raise(songName);
}

}  // namespace tarvokan::engine
