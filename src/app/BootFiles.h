#pragma once

#include <optional>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "content/GameContent.h"

namespace tarvokan::app {

// The files a run reads before its scene is built. Each says what is wrong with its file in one line
// and gives nothing, and the run stops with status 2.

// The game's content from the asset folder.
std::optional<GameContent> LoadContent();
// The --script file at the run's step of `dt` seconds; an empty script without the option.
std::optional<Script> LoadScript(const Options& options, double dt);

}  // namespace tarvokan::app
