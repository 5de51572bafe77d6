#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/MidiFile.h"

namespace tarvokan::app {
namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The track chunks' bodies, in order.
std::vector<std::vector<std::uint8_t>> Tracks(const std::vector<std::uint8_t>& file) {
    std::vector<std::vector<std::uint8_t>> tracks;
    std::size_t at = 14;
    while (at + 8 <= file.size()) {
        EXPECT_EQ(std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4), "MTrk");
        const std::uint32_t length = BigEndian(file, at + 4, 4);
        tracks.emplace_back(file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + length));
        at += 8 + length;
    }
    EXPECT_EQ(at, file.size());
    return tracks;
}

TEST(MidiFile, HeaderTempoProgramNotesAndEndsOnTheSongsLength) {
    MusicSong song;
    song.tempo = 100;  // 600000 microseconds a beat
    song.beats = 4.0;
    MusicTrack lead;
    lead.program = 12;
    lead.velocity = 100;
    // Two of the same note back to back, then a long one whose delta needs two bytes.
    lead.notes = {{0.0, 0.5, 60}, {0.5, 0.5, 60}, {1.0, 1.0, 64}};
    MusicTrack drums;
    drums.drums = true;
    drums.velocity = 80;
    drums.notes = {{0.0, 0.25, 36}};
    song.tracks = {lead, drums};

    const std::vector<std::uint8_t> file = WriteMidiFile(song);
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    EXPECT_EQ(BigEndian(file, 4, 4), 6u);
    EXPECT_EQ(BigEndian(file, 8, 2), 1u);   // format 1
    EXPECT_EQ(BigEndian(file, 10, 2), 3u);  // tempo + two tracks
    EXPECT_EQ(BigEndian(file, 12, 2), static_cast<std::uint32_t>(kMidiTicksPerBeat));
    const auto tracks = Tracks(file);
    ASSERT_EQ(tracks.size(), 3u);

    // delta 0, tempo 0x0927c0; end of track at 4 beats = 1920 ticks = 0x8f 0x00.
    EXPECT_EQ(tracks[0], (std::vector<std::uint8_t>{0x00, 0xff, 0x51, 0x03, 0x09, 0x27, 0xc0, 0x8f, 0x00, 0xff, 0x2f, 0x00}));
    // Program 12 on channel 0; at 240 ticks (0x81 0x70) the first note's off comes before the second's on.
    EXPECT_EQ(tracks[1], (std::vector<std::uint8_t>{
                             0x00, 0xc0, 12,                    //
                             0x00, 0x90, 60, 100,               // on C4
                             0x81, 0x70, 0x80, 60, 0,           // off at 240
                             0x00, 0x90, 60, 100,               // on again at 240
                             0x81, 0x70, 0x80, 60, 0,           // off at 480
                             0x00, 0x90, 64, 100,               // E4 at 480
                             0x83, 0x60, 0x80, 64, 0,           // off at 960
                             0x87, 0x40, 0xff, 0x2f, 0x00}));   // end at 1920
    // The drums play on channel 10 (0x99) with no program.
    EXPECT_EQ(tracks[2], (std::vector<std::uint8_t>{0x00, 0x99, 36, 80, 0x78, 0x89, 36, 0, 0x8e, 0x08, 0xff, 0x2f, 0x00}));
}

TEST(MidiFile, MelodicTracksGoRoundTheDrumChannel) {
    MusicSong song;
    song.beats = 1.0;
    for (int i = 0; i < 11; ++i) {
        MusicTrack track;
        track.notes = {{0.0, 1.0, 60}};
        song.tracks.push_back(track);
    }
    const auto tracks = Tracks(WriteMidiFile(song));
    ASSERT_EQ(tracks.size(), 12u);
    for (int i = 0; i < 11; ++i) {
        const int expected = i < 9 ? i : i + 1;
        EXPECT_EQ(tracks[static_cast<std::size_t>(i) + 1][1], 0xc0 | expected) << i;
    }
}

}  // namespace
}  // namespace tarvokan::app
