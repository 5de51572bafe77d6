#pragma once

#include <cstdint>
#include <vector>

#include "content/MusicContent.h"

namespace tarvokan::app {

// A song's authored notes as a standard MIDI file (format 1) in memory, for the mixer's MIDI player:
// a tempo track, then one track per authored track on its own channel (the drums on channel 10), each
// opening with its program and ending with the song, so every track lasts exactly the song's length.
std::vector<std::uint8_t> WriteMidiFile(const MusicSong& song);

// Ticks a beat in the written file.
constexpr int kMidiTicksPerBeat = 480;

}  // namespace tarvokan::app
