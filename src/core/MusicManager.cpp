#include "core/MusicManager.h"

namespace tarvokan {

void MusicManager::OnEnable() {
    if (playlistController == nullptr) return;
    songEndedSubscription_ = playlistController->OnSongEnded.Subscribe([this](std::string_view song) { ChangePlaylist(song); });
}

void MusicManager::OnDisable() { songEndedSubscription_.Reset(); }

void MusicManager::ChangePlaylist(std::string_view songName) {
    if (playlistController == nullptr) return;
    if (songName == "IntroHum") {
        playlistController->SetLooping(false);
    } else if (songName == "DinoTheme") {
        playlistController->ChangePlaylist(kGamePlaylist);
        playlistController->SetLooping(true);
    }
}

}  // namespace tarvokan
