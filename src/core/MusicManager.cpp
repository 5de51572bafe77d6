#include "core/MusicManager.h"

#include <algorithm>
#include <cstdio>

namespace tarvokan {

void MusicManager::OnEnable() {
    if (playlistController == nullptr) return;
    songEndedSubscription_ = playlistController->OnSongEnded.Subscribe([this](std::string_view song) { ChangePlaylist(song); });
}

void MusicManager::OnDisable() { songEndedSubscription_.Reset(); }

void MusicManager::ChangePlaylist(std::string_view songName) {
    if (playlistController == nullptr) return;
    if (log != nullptr) {
        // Written through a buffer on the stack: a song's end is a steady frame too, and allocates nothing.
        char line[96];
        const int length = std::snprintf(line, sizeof line, "music: song %.*s ended",
                                         static_cast<int>(std::min<std::size_t>(songName.size(), 64)), songName.data());
        log->Write(std::string_view(line, static_cast<std::size_t>(std::max(0, length))));
    }
    if (songName == "IntroHum") {
        // Only the intro stops looping: the next playlist switched to brings its own setting.
        playlistController->SetLooping(false);
        // The theme hands over to the gym music: its song can be loaded while the theme plays.
        playlistController->SetFollowingPlaylist(kGamePlaylist);
    } else if (songName == "DinoTheme") {
        playlistController->ChangePlaylist(kGamePlaylist);
        playlistController->SetLooping(true);
        if (log != nullptr) log->Write("music: Game Music starts");
    }
}

}  // namespace tarvokan
