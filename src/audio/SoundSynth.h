#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/SoundBank.h"

namespace tarvokan::app {

// The sample buffers of the effects, made from their recipes: each layer an enveloped tone, chirp or
// noise burst, summed. Runs off the main thread; nothing here touches the game.

// One channel of float samples at `sampleRate`, played at `pitch` (frequencies times pitch, times
// divided by it), at the variation's gain. Length: variation.Length() / pitch seconds, rounded to
// whole samples.
std::vector<float> RenderMono(const engine::SoundVariation& variation, int sampleRate, float pitch);

// The mono float samples in the device's own format and channel count; empty (and `error` said) when
// SDL cannot convert to it.
std::vector<std::uint8_t> ToDeviceFormat(const std::vector<float>& mono, int sampleRate, SDL_AudioFormat format,
                                         int channels, std::string& error);

}  // namespace tarvokan::app
