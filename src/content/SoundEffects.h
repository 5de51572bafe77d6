#pragma once

#include "engine/SoundBank.h"

namespace tarvokan {

// Every effect group the game plays, with the recipe each variation is synthesised from. Written in
// code rather than content: the recipes are sound design, tuned by ear beside the synthesiser.
engine::SoundBank BuildSoundEffects();

}  // namespace tarvokan
