#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/MixerAudio.h"
#include "audio/SoundMeter.h"
#include "content/MusicContent.h"
#include "engine/SoundBank.h"

namespace tarvokan::app {

// The desktop's real sound path (MixerAudio, SDL_mixer, the MIDI player) rendered offline into a file
// through SDL's disk driver, for the sound tests and the figures tool: what a player would hear, and
// faster than real time. The game's music clock is driven from the audio written, at `clockRate` of it,
// so a clock that drifts from the device's can be played on purpose.
struct DiskRenderPlan {
    std::filesystem::path file;  // where the disk driver writes
    std::string playlist;        // switched to once the device is open
    double seconds = 10.0;       // of sound after the first song begins
    double clockRate = 1.0;      // game seconds a second of sound
    // Milliseconds the disk driver waits between buffers: 1 renders many times faster than real time,
    // -1 leaves SDL's own wait (real time), for figures where a load's time counts.
    int diskDelayMs = 1;
    // Called as the sound advances, with the seconds of sound since the first song began and the
    // game's controller, for effects played along.
    std::function<void(MixerAudio&, engine::PlaylistController&, double)> along;
};

struct DiskRender {
    std::vector<float> samples;  // interleaved, full scale 1
    int rate = 0;
    int channels = 0;
    std::size_t songStartFrame = 0;  // where the first song is first heard
    std::string error;               // why nothing was rendered; empty when it was
    std::string log;                 // the audio lines of the debug log
};

DiskRender RenderThroughDisk(const MusicContent& music, const engine::SoundBank& sounds, const DiskRenderPlan& plan);

}  // namespace tarvokan::app
