/*
 * Turns the music JSON into songs and playlists, giving up on the whole file at the first fault.
 * ParseMusicContent parses the text and passes one ContentReader down through ReadMusic, ReadSong,
 * ReadTrack and ReadNotes; a false result travels straight back up, and the recorded error is then
 * taken from the reader. Songs must be read before playlists, because a playlist entry is resolved
 * to the index of a song already loaded. The beats counted while reading notes give each song its
 * length, which the playlists then carry in seconds.
 */
#include "content/MusicContent.h"

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/ContentReader.h"
#include "content/ContentText.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Describe;
using content::FormatNumber;
using content::Indexed;
using content::Join;
using content::NumberRange;
using content::ParseObject;
using nlohmann::json;

constexpr NumberRange kTempo{40, 240};        // beats a minute
constexpr NumberRange kProgram{0, 127};       // General MIDI
constexpr NumberRange kVelocity{1, 127};
constexpr NumberRange kNoteBeats{0.0625, 16};  // a sixty-fourth of a 4/4 bar to four bars
// Both ends are allowed. At 120 beats a minute this means 2 to 360 beats.
constexpr NumberRange kSongSeconds{1, 180};
// Counts single notes, not tokens, so a three-note chord uses up three.
constexpr std::size_t kMaxNotesPerTrack = 4096;

// The playlists the music flow switches between, and the intro's two songs it follows by name.
constexpr std::array<const char*, 3> kNeededPlaylists = {"Intro Music", "Game Music", "Battle Music"};
constexpr std::array<const char*, 2> kIntroSongs = {"IntroHum", "DinoTheme"};

// "C4" is 60, "F#3" 54, "Bb2" 46; a plain number 0 to 127 is the note itself (drums are written so).
std::optional<int> ParsePitch(std::string_view text) {
    // Besides guarding text[0], this refuses the empty pieces ReadNotes cuts from "C4++E4" or
    // "C4+".
    if (text.empty()) return std::nullopt;
    if (text[0] >= '0' && text[0] <= '9') {
        int value = 0;
        for (char c : text) {
            // Testing value before adding another digit keeps it small however long the text is:
            // "1280" reaches 128 after three digits and is refused at the fourth.
            if (c < '0' || c > '9' || value > 127) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value <= 127 ? std::optional<int>(value) : std::nullopt;
    }
    // Semitones above C, indexed by letter. A and B are 9 and 11, not negative, because octave
    // numbers change at C.
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int semitone = kSemitones[text[0] - 'A'];
    std::size_t at = 1;
    // The accidental may step outside the written octave: "Cb4" has semitone -1 and comes out as
    // 59, the same note as "B3".
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    const std::string_view octaveText = text.substr(at);
    // Accepts "-1" or exactly one digit, so a missing octave ("C") fails here and octaveText[0]
    // exists below.
    if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9')) return std::nullopt;
    const int octave = octaveText == "-1" ? -1 : octaveText[0] - '0';
    // Octave -1 starts at note 0, hence the + 1: "F#3" is 4 * 12 + 6 = 54. "G9" gives 127, the
    // highest allowed; "G#9" gives 128 and is refused.
    const int note = (octave + 1) * 12 + semitone;
    if (note < 0 || note > 127) return std::nullopt;
    return note;
}

// Copies the text because strtod needs a terminating null, which a string_view does not promise.
// Range is left to the caller, and so is "nan", which strtod accepts.
std::optional<double> ParseBeats(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The number must use up the whole text, so "1x" is refused; so is text with no number, where
    // end stays at the start.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

// "C4+E4:1 r:0.5 G4:0.5": chords joined with "+", "r" a rest, after ":" the beats it lasts.
bool ReadNotes(ContentReader& reader, const std::string& path, std::string_view text, MusicTrack& track, double& beats) {
    // Serves as the running clock while reading and as the track's length afterwards. Rests count
    // too, so a closing "r:2" makes the track two beats longer.
    beats = 0.0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '|') {
            ++at;  // "|" marks a bar line for the reader; it plays nothing
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t' && text[end] != '|') ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        // Splits at the first colon; a second one ends up in the beats text and fails as a number.
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            return reader.Fail(path, Quoted(token) + " must be written NOTE:BEATS (\"C4:1\", \"C4+E4:0.5\", \"r:1\")");
        }
        const std::optional<double> length = ParseBeats(token.substr(colon + 1));
        if (!length) return reader.Fail(path, Quoted(token) + ": the beats must be a number");
        // Written as "not inside the range" so that NaN, for which both comparisons are false, is
        // refused as well.
        if (!(*length >= kNoteBeats.min && *length <= kNoteBeats.max)) {
            return reader.Fail(path, Quoted(token) + ": the beats must be " + FormatNumber(kNoteBeats.min) + " to " +
                                         FormatNumber(kNoteBeats.max));
        }
        const std::string_view pitches = token.substr(0, colon);
        // Only a lone "r" is a rest, which moves the clock and adds no note. In "r+C4" the "r" is
        // read as a pitch and refused.
        if (pitches != "r") {
            std::size_t from = 0;
            // The <= lets a trailing "+" or an empty pitch part yield one last empty piece, which
            // ParsePitch refuses. For "C4+E4" from goes 0, 3, 6 and the loop ends, since the size
            // is 5.
            while (from <= pitches.size()) {
                std::size_t plus = pitches.find('+', from);
                if (plus == std::string_view::npos) plus = pitches.size();
                const std::optional<int> pitch = ParsePitch(pitches.substr(from, plus - from));
                if (!pitch) {
                    return reader.Fail(path, Quoted(token) + ": " + Quoted(pitches.substr(from, plus - from)) +
                                                 " is not a note (C4 is middle C, sharps F#3, flats Bb2, or 0 to 127)");
                }
                // Tested before the push, so exactly kMaxNotesPerTrack notes still fit.
                if (track.notes.size() >= kMaxNotesPerTrack) {
                    return reader.Fail(path, "holds more than " + std::to_string(kMaxNotesPerTrack) + " notes");
                }
                track.notes.push_back(MusicNote{beats, *length, *pitch});
                from = plus + 1;
            }
        }
        // Moves on only after the whole chord, so its notes share one start. "C4+E4:1 r:0.5
        // G4:0.5" puts 60 and 64 at beat 0 and 67 at beat 1.5, and ends at 2.
        beats += *length;
    }
    // A track that is empty or holds only rests is an error, even though its beats may be above
    // zero.
    if (track.notes.empty()) return reader.Fail(path, "plays no note");
    return true;
}

// "drums" has to be read first, since it decides whether "program" is read at all; a drum track
// keeps the default program, and a missing "drums" means a melodic track.
bool ReadTrack(ContentReader& reader, const json& entry, const std::string& path, MusicTrack& track, double& beats) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    if (entry.contains("drums") && !reader.Bool(entry, path, "drums", track.drums)) return false;
    if (!track.drums && !reader.Int(entry, path, "program", kProgram, track.program)) return false;
    if (!reader.Int(entry, path, "velocity", kVelocity, track.velocity)) return false;
    std::string notes;
    if (!reader.String(entry, path, "notes", notes)) return false;
    return ReadNotes(reader, Join(path, "notes"), notes, track, beats);
}

bool ReadSong(ContentReader& reader, const json& entry, const std::string& path, MusicSong& song) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    // The reader fills a float while the song keeps a double, so the value passes through this
    // local.
    float tempo = 0.0f;
    if (!reader.NonEmptyString(entry, path, "name", song.name) || !reader.Float(entry, path, "tempo", kTempo, tempo)) {
        return false;
    }
    song.tempo = tempo;
    const json* tracks = reader.Array(entry, path, "tracks");
    if (tracks == nullptr) return false;
    const std::string tracksPath = Join(path, "tracks");
    if (tracks->empty() || tracks->size() > MusicContent::kMaxTracks) {
        return reader.Fail(tracksPath, "must hold 1 to " + std::to_string(MusicContent::kMaxTracks) + " tracks, found " +
                                           std::to_string(tracks->size()));
    }
    bool hasDrums = false;
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        MusicTrack track;
        double beats = 0.0;
        if (!ReadTrack(reader, (*tracks)[i], Indexed(tracksPath, i), track, beats)) return false;
        // The drum track counts towards kMaxTracks like the others, but a second one is refused.
        if (track.drums && hasDrums) return reader.Fail(Indexed(tracksPath, i), "a song has one drum track at most");
        hasDrums = hasDrums || track.drums;
        // The longest track sets the song's length; shorter tracks simply finish earlier.
        song.beats = std::max(song.beats, beats);
        song.tracks.push_back(std::move(track));
    }
    // Can only be checked once every track has been read. Tempo is already within kTempo here, so
    // the division is never by zero.
    const double seconds = song.LengthSeconds();
    if (!(seconds >= kSongSeconds.min && seconds <= kSongSeconds.max)) {
        return reader.Fail(path, "lasts " + FormatNumber(seconds) + " seconds; a song lasts " +
                                     FormatNumber(kSongSeconds.min) + " to " + FormatNumber(kSongSeconds.max));
    }
    return true;
}

// Exact match on the name, -1 when there is none. ReadMusic uses it to refuse duplicates and
// ReadPlaylist to resolve names.
int FindSong(const MusicContent& music, std::string_view name) {
    for (std::size_t i = 0; i < music.songs.size(); ++i) {
        if (music.songs[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool ReadPlaylist(ContentReader& reader, const json& entry, const std::string& path, const MusicContent& music,
                  engine::Playlist& playlist) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    if (!reader.NonEmptyString(entry, path, "name", playlist.name) || !reader.Bool(entry, path, "looping", playlist.looping)) {
        return false;
    }
    const json* songs = reader.Array(entry, path, "songs");
    if (songs == nullptr) return false;
    const std::string songsPath = Join(path, "songs");
    if (songs->empty()) return reader.Fail(songsPath, "must name at least one song");
    for (std::size_t i = 0; i < songs->size(); ++i) {
        const json& name = (*songs)[i];
        // Must come before get_ref, which throws when the value is not a string.
        if (!name.is_string()) return reader.Fail(Indexed(songsPath, i), "must be a song's name, found " + Describe(name));
        const int id = FindSong(music, name.get_ref<const std::string&>());
        if (id < 0) return reader.Fail(Indexed(songsPath, i), "no song is named " + Quoted(name.get_ref<const std::string&>()));
        const MusicSong& song = music.songs[static_cast<std::size_t>(id)];
        // The id is the song's index in music.songs, and name and length are copies, so songs must
        // not be reordered or retimed afterwards. The same song may be listed more than once.
        playlist.songs.push_back(engine::Song{song.name, static_cast<float>(song.LengthSeconds()), id});
    }
    return true;
}

bool ReadMusic(ContentReader& reader, const json& root, MusicContent& music) {
    const json* songs = reader.Array(root, "", "songs");
    if (songs == nullptr) return false;
    for (std::size_t i = 0; i < songs->size(); ++i) {
        MusicSong song;
        const std::string path = Indexed("songs", i);
        if (!ReadSong(reader, (*songs)[i], path, song)) return false;
        // Checked before the push, or the song would find itself.
        if (FindSong(music, song.name) >= 0) return reader.Fail(Join(path, "name"), Quoted(song.name) + " is named twice");
        music.songs.push_back(std::move(song));
    }
    const json* playlists = reader.Array(root, "", "playlists");
    if (playlists == nullptr) return false;
    for (std::size_t i = 0; i < playlists->size(); ++i) {
        engine::Playlist playlist;
        const std::string path = Indexed("playlists", i);
        if (!ReadPlaylist(reader, (*playlists)[i], path, music, playlist)) return false;
        for (const engine::Playlist& earlier : music.playlists) {
            if (earlier.name == playlist.name) return reader.Fail(Join(path, "name"), Quoted(playlist.name) + " is named twice");
        }
        music.playlists.push_back(std::move(playlist));
    }
    for (const char* needed : kNeededPlaylists) {
        const engine::Playlist* found = nullptr;
        for (const engine::Playlist& playlist : music.playlists) {
            // No break is needed: duplicate names were refused above, so at most one playlist
            // matches.
            if (playlist.name == needed) found = &playlist;
        }
        if (found == nullptr) return reader.Fail("playlists", "has no playlist named " + Quoted(needed) + " (the music flow plays it)");
        // Only the first needed playlist must hold kIntroSongs, so the order of kNeededPlaylists
        // matters. The string_view makes this compare the text, not the pointers.
        if (std::string_view(needed) != kNeededPlaylists[0]) continue;
        for (const char* song : kIntroSongs) {
            bool holds = false;
            for (const engine::Song& entry : found->songs) holds = holds || entry.name == song;
            if (!holds) return reader.Fail("playlists", Quoted(needed) + " must hold the song " + Quoted(song) + " (the music flow follows it)");
        }
    }
    return true;
}

}  // namespace

// An error from ParseObject is returned before a reader exists; later ones come from the reader.
// The half-filled music is dropped on failure.
std::variant<MusicContent, ContentError> ParseMusicContent(std::string_view jsonText, const std::string& fileNameForErrors) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    MusicContent music;
    if (!ReadMusic(reader, root, music)) return reader.TakeError();
    return music;
}

// Hands over ParseMusicContent as the parser, so a file passes the same checks as text given
// directly.
std::variant<MusicContent, ContentError> LoadMusicContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseMusicContent);
}

}  // namespace tarvokan
