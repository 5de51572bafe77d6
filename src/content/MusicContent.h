#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/GymContent.h"
#include "engine/PlaylistController.h"

namespace tarvokan {

// The game's music as authored notes: each song a tempo and tracks of General MIDI notes, played on the
// desktop as MIDI through the soundfont; the playlists name the songs in order.
struct MusicNote {
    double startBeat = 0.0;  // from the start of the song
    double beats = 1.0;      // > 0
    int pitch = 60;          // MIDI note 0 to 127 (60 is middle C; on a drum track, the drum)
};

struct MusicTrack {
    int program = 0;     // General MIDI program 0 to 127; ignored on the drum track
    bool drums = false;  // plays on the percussion channel
    int velocity = 90;   // 1 to 127
    std::vector<MusicNote> notes;
};

struct MusicSong {
    std::string name;
    double tempo = 120.0;  // beats a minute
    double beats = 0.0;    // the end of the last note: the song's length, and where a loop starts again
    std::vector<MusicTrack> tracks;

    double LengthSeconds() const { return beats * 60.0 / tempo; }
};

struct MusicContent {
    static constexpr std::size_t kMaxTracks = 15;  // MIDI's sixteen channels less the drums' own

    std::vector<MusicSong> songs;
    // Each song's id is its index in `songs`.
    std::vector<engine::Playlist> playlists;
};

std::variant<MusicContent, ContentError> LoadMusicContent(const std::filesystem::path& file);
std::variant<MusicContent, ContentError> ParseMusicContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
