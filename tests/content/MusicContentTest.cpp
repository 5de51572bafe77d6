/*
 * Tests the songs and playlists, from the shipped content and from JSON texts built in memory. The
 * shipped songs are checked for looping, length and whole bars; the parser tests check how the
 * note text becomes pitches and start beats and which message each broken text gives. Most of the
 * texts come from one helper that wraps a track in an otherwise valid file, so the error lies in
 * the part under test. Song length follows from beats and tempo, and several cases depend on that
 * sum.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "content/GameContent.h"
#include "content/MusicContent.h"

namespace tarvokan {
namespace {

// An empty result stands for a text that parsed without error.
std::string ErrorOf(const std::string& text) {
    auto parsed = ParseMusicContent(text, "music.json");
    if (const auto* error = std::get_if<ContentError>(&parsed)) return error->message;
    return "";
}

// A whole file around one song's first track; the playlists the flow needs all play it.
std::string WithTrack(const std::string& track, const std::string& tempo = "120") {
    // The tempo is spliced in without quotes, so it reads as a JSON number. The track text may
    // hold several track objects separated by commas. They all go into songs[0], while the second
    // song stays valid.
    return R"({"songs": [{"name": "IntroHum", "tempo": )" + tempo + R"(, "tracks": [)" + track + R"(]},
                         {"name": "DinoTheme", "tempo": 120, "tracks": [{"program": 0, "velocity": 90, "notes": "C4:4"}]}],
               "playlists": [{"name": "Intro Music", "looping": true, "songs": ["IntroHum", "DinoTheme"]},
                             {"name": "Game Music", "looping": true, "songs": ["DinoTheme"]},
                             {"name": "Battle Music", "looping": false, "songs": ["IntroHum"]}]})";
}

TEST(MusicContentShipped, ShortLoopableSongsForEveryPlaylistTheFlowSwitchesTo) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const MusicContent& music = std::get<GameContent>(loaded).music;
    for (const engine::Playlist& playlist : music.playlists) {
        EXPECT_TRUE(playlist.looping) << playlist.name;
        for (const engine::Song& song : playlist.songs) {
            // A playlist entry carries the song's id, which serves as its index in music.songs;
            // matching names show that the two lists agree.
            EXPECT_EQ(song.name, music.songs[static_cast<std::size_t>(song.id)].name);
            // The intro's songs stay short: the gym music should not keep a new player waiting.
            if (playlist.name == "Intro Music") {
                EXPECT_LE(song.lengthSeconds, 10.0f) << song.name;
            }
        }
    }
    for (const MusicSong& song : music.songs) {
        // A loop starts again on the beat: every piece ends on a whole 4/4 bar.
        EXPECT_DOUBLE_EQ(song.beats / 4.0, static_cast<double>(static_cast<long>(song.beats / 4.0))) << song.name;
    }
}

TEST(MusicContentNotes, ReadPitchesChordsRestsAndTheSongsLength) {
    // The "|" sign takes no time and adds no note. C4 starts at beat 0, the chord at 1, the rest
    // runs from 1.5 to 2.5, and pitch 127 then ends at beat 3. The drum track has no program and
    // is still accepted.
    auto parsed = ParseMusicContent(WithTrack(R"({"program": 12, "velocity": 100, "notes": "C4:1 | F#3+Bb2:0.5 r:1 127:0.5"},
                                                  {"drums": true, "velocity": 80, "notes": "36:0.25 C-1:4"})"),
                                    "music.json");
    ASSERT_TRUE(std::holds_alternative<MusicContent>(parsed)) << std::get<ContentError>(parsed).message;
    const MusicContent& music = std::get<MusicContent>(parsed);
    const MusicSong& song = music.songs[0];
    ASSERT_EQ(song.tracks.size(), 2u);
    const std::vector<MusicNote>& notes = song.tracks[0].notes;
    // One note for C4, two for the chord and one for 127; the rest advances the time but is not
    // stored.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].pitch, 60);
    EXPECT_EQ(notes[1].pitch, 54);
    EXPECT_EQ(notes[2].pitch, 46);
    // Both notes of the chord start together, at beat 1; the second does not wait for the first.
    EXPECT_DOUBLE_EQ(notes[2].startBeat, 1.0);
    EXPECT_EQ(notes[3].pitch, 127);
    EXPECT_DOUBLE_EQ(notes[3].startBeat, 2.5);  // after the rest
    EXPECT_TRUE(song.tracks[1].drums);
    // C-1 is the lowest pitch, 0, and note names work on a drum track as well as numbers do.
    EXPECT_EQ(song.tracks[1].notes[1].pitch, 0);
    // The longer track sets the length: 4.25 beats at 120 a minute.
    EXPECT_DOUBLE_EQ(song.beats, 4.25);
    // 4.25 beats at 120 a minute last 4.25 * 60 / 120 = 2.125 seconds.
    EXPECT_FLOAT_EQ(music.playlists[0].songs[0].lengthSeconds, 2.125f);
    EXPECT_FALSE(music.playlists[2].looping);
}

TEST(MusicContentErrors, NameTheFieldAndTheRule) {
    // A valid track of 4 beats, used where the error should come from the tempo.
    const std::string good = R"({"program": 0, "velocity": 90, "notes": "C4:4"})";
    struct Case {
        std::string text;
        const char* expected;
    };
    // Some texts pass one check to reach the next. "C4:0.0625" has the shortest beats allowed, but
    // at tempo 120 the song lasts 0.03125 seconds, below the minimum of 1. In "G9+128:1" the first
    // pitch is 127 and valid, so only "128" is named. "C4:1e999" is too large for a double but is
    // reported as out of range, not as no number. Song "A" has 2 beats at tempo 60, so 2 seconds,
    // and its length raises no error before the playlists are checked.
    const Case cases[] = {
        {WithTrack(good, "30"), "music.json: songs[0].tempo: must be 40 to 240, found 30"},
        {WithTrack(R"({"program": 128, "velocity": 90, "notes": "C4:4"})"), "music.json: songs[0].tracks[0].program: must be 0 to 127, found 128"},
        {WithTrack(R"({"program": 0, "velocity": 0, "notes": "C4:4"})"), "music.json: songs[0].tracks[0].velocity: must be 1 to 127, found 0"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "H4:1"})"),
         "music.json: songs[0].tracks[0].notes: \"H4:1\": \"H4\" is not a note (C4 is middle C, sharps F#3, flats Bb2, or 0 to 127)"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "G9+128:1"})"),
         "music.json: songs[0].tracks[0].notes: \"G9+128:1\": \"128\" is not a note (C4 is middle C, sharps F#3, flats Bb2, or 0 to 127)"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "C4"})"),
         "music.json: songs[0].tracks[0].notes: \"C4\" must be written NOTE:BEATS (\"C4:1\", \"C4+E4:0.5\", \"r:1\")"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "C4:0"})"), "music.json: songs[0].tracks[0].notes: \"C4:0\": the beats must be 0.0625 to 16"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "C4:1e999"})"), "music.json: songs[0].tracks[0].notes: \"C4:1e999\": the beats must be 0.0625 to 16"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "C4:x"})"), "music.json: songs[0].tracks[0].notes: \"C4:x\": the beats must be a number"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "r:4"})"), "music.json: songs[0].tracks[0].notes: plays no note"},
        {WithTrack(R"({"program": 0, "velocity": 90, "notes": "C4:0.0625"})"), "music.json: songs[0]: lasts 0.03125 seconds; a song lasts 1 to 180"},
        {WithTrack(R"({"drums": true, "velocity": 90, "notes": "36:4"}, {"drums": true, "velocity": 90, "notes": "36:4"})"),
         "music.json: songs[0].tracks[1]: a song has one drum track at most"},
        {R"({"songs": [], "playlists": [{"name": "Intro Music", "looping": true, "songs": ["IntroHum"]}]})",
         "music.json: playlists[0].songs[0]: no song is named \"IntroHum\""},
        {R"({"songs": [{"name": "A", "tempo": 60, "tracks": [{"program": 0, "velocity": 9, "notes": "C4:2"}]}],
             "playlists": [{"name": "Game Music", "looping": true, "songs": ["A"]}]})",
         "music.json: playlists: has no playlist named \"Intro Music\" (the music flow plays it)"},
        {R"({"songs": [{"name": "A", "tempo": 60, "tracks": [{"program": 0, "velocity": 9, "notes": "C4:2"}]}],
             "playlists": [{"name": "Intro Music", "looping": true, "songs": ["A"]}, {"name": "Game Music", "looping": true, "songs": ["A"]},
                           {"name": "Battle Music", "looping": true, "songs": ["A"]}]})",
         "music.json: playlists: \"Intro Music\" must hold the song \"IntroHum\" (the music flow follows it)"},
        {R"({"songs": [{"name": "A", "tempo": 60, "tracks": [{"program": 0, "velocity": 9, "notes": "C4:2"}]},
                       {"name": "A", "tempo": 60, "tracks": [{"program": 0, "velocity": 9, "notes": "C4:2"}]}], "playlists": []})",
         "music.json: songs[1].name: \"A\" is named twice"},
        {R"({"songs": [{"name": "A", "tempo": 60, "tracks": []}], "playlists": []})",
         "music.json: songs[0].tracks: must hold 1 to 15 tracks, found 0"},
        {R"({"songs": [], "playlists": [{"name": "Intro Music", "looping": "yes", "songs": []}]})",
         "music.json: playlists[0].looping: must be true or false, found the string \"yes\""},
    };
    // The cases have no names, so the text itself is printed to tell which one failed.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tarvokan
