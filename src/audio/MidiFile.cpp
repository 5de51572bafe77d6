/*
 * Turns a song's notes, timed in beats, into the bytes of a MIDI file. The header comes first,
 * then a tempo track, then one track per authored track. Each track's body is finished before it
 * is appended, because its length stands in front of it. Times are kept as absolute ticks until an
 * event is written, when they become the distance from the event before.
 */
#include "audio/MidiFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarvokan::app {

namespace {

// Channels count from 0 in the status bytes, so this is the one musicians call 10.
constexpr int kDrumChannel = 9;

struct MidiEvent {
    long tick = 0;
    int order = 0;  // at the same tick: note-offs (0) before note-ons (1), so a repeated note restarts
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

// Byte by byte: g++ 12 at -O3 mistakes an initializer-list insert into an empty vector for an overflow.
void PutBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) out.push_back(byte);
}

// Highest byte first: 480 in two bytes is 0x01 0xe0.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Seven bits a byte, collected lowest first and written in reverse, with the top bit set on all
// but the last. 480 is 3 * 128 + 96 and becomes 0x83 0x60; zero still takes one byte.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<std::uint8_t>(value & 0x7f);
        value >>= 7;
    } while (value != 0 && count < 5);
    while (count > 0) {
        --count;
        out.push_back(static_cast<std::uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0x00)));
    }
}

// Rounded from the absolute beat, so rounding errors do not add up along the song.
long ToTicks(double beats) { return std::lround(beats * kMidiTicksPerBeat); }

void PutTrack(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body) {
    PutBytes(out, {'M', 'T', 'r', 'k'});
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

void PutEndOfTrack(std::vector<std::uint8_t>& body, std::uint32_t delta) {
    PutVariableLength(body, delta);
    PutBytes(body, {0xff, 0x2f, 0x00});
}

std::vector<std::uint8_t> TempoTrack(const MusicSong& song, long endTick) {
    std::vector<std::uint8_t> body;
    // A tempo of 120 gives 500000.
    const auto microsecondsPerBeat = static_cast<std::uint32_t>(std::lround(60'000'000.0 / song.tempo));
    PutVariableLength(body, 0);
    PutBytes(body, {0xff, 0x51, 0x03});
    PutBigEndian(body, microsecondsPerBeat, 3);
    PutEndOfTrack(body, static_cast<std::uint32_t>(endTick));
    return body;
}

std::vector<std::uint8_t> NoteTrack(const MusicTrack& track, int channel, long endTick) {
    std::vector<MidiEvent> events;
    events.reserve(track.notes.size() * 2);
    const auto velocity = static_cast<std::uint8_t>(track.velocity);
    for (const MusicNote& note : track.notes) {
        const auto pitch = static_cast<std::uint8_t>(note.pitch);
        const long on = ToTicks(note.startBeat);
        // A note lasts at least one tick. With its off on the same tick as its on, the sort would
        // put the off first and the note would never end.
        const long off = std::max(on + 1, ToTicks(note.startBeat + note.beats));
        events.push_back({on, 1, static_cast<std::uint8_t>(0x90 | channel), pitch, velocity});
        events.push_back({off, 0, static_cast<std::uint8_t>(0x80 | channel), pitch, 0});
    }
    // Stable, so notes of a chord keep their authored order. Rising ticks also keep the distances
    // below from going negative.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    if (channel != kDrumChannel) {
        PutVariableLength(body, 0);
        body.push_back(static_cast<std::uint8_t>(0xc0 | channel));
        body.push_back(static_cast<std::uint8_t>(track.program));
    }
    long now = 0;
    for (const MidiEvent& event : events) {
        PutVariableLength(body, static_cast<std::uint32_t>(event.tick - now));
        PutBytes(body, {event.status, event.data1, event.data2});
        now = event.tick;
    }
    // A last note that ends past the song gives zero here, not a negative number wrapped into a
    // huge one.
    PutEndOfTrack(body, static_cast<std::uint32_t>(std::max(0L, endTick - now)));
    return body;
}

}  // namespace

std::vector<std::uint8_t> WriteMidiFile(const MusicSong& song) {
    const long endTick = ToTicks(song.beats);
    std::vector<std::uint8_t> file;
    PutBytes(file, {'M', 'T', 'h', 'd'});
    // The header's length: three fields of two bytes.
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 1, 2);  // format 1: tracks played together
    // One more for the tempo track.
    PutBigEndian(file, static_cast<std::uint32_t>(song.tracks.size() + 1), 2);
    PutBigEndian(file, kMidiTicksPerBeat, 2);
    PutTrack(file, TempoTrack(song, endTick));
    int nextChannel = 0;
    for (const MusicTrack& track : song.tracks) {
        int channel = kDrumChannel;
        if (!track.drums) {
            // The counter runs without a gap and only the channel is shifted: the ninth melodic
            // track gets 8, the tenth 10, the eleventh 11.
            channel = nextChannel++;
            if (channel >= kDrumChannel) ++channel;  // the melodic tracks go round the drums' channel
        }
        PutTrack(file, NoteTrack(track, channel, endTick));
    }
    return file;
}

}  // namespace tarvokan::app
