#pragma once

#include <string_view>

#include "engine/DebugLog.h"
#include "engine/Event.h"
#include "engine/PlaylistController.h"
#include "engine/SceneObject.h"

namespace tarvokan {

// Moves the music from the intro songs to the looping gym music as songs end. The battle flow and the
// dinosaur menu switch between the gym and battle playlists through its controller.
class MusicManager final : public engine::Component {
public:
    static constexpr std::string_view kIntroPlaylist = "Intro Music";
    static constexpr std::string_view kGamePlaylist = "Game Music";
    static constexpr std::string_view kBattlePlaylist = "Battle Music";

    explicit MusicManager(engine::SceneObject& owner) : Component(owner) {}

    engine::PlaylistController* playlistController = nullptr;
    // Where each song's end and each switch is noted; none: not noted.
    engine::DebugLog* log = nullptr;

    // Run each time a song ends, with its name.
    void ChangePlaylist(std::string_view songName);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription songEndedSubscription_;
};

}  // namespace tarvokan
