#pragma once

#include <chrono>

#include "app/CommandLine.h"

namespace tarvokan::app {

// Runs a showcase scene (--showcase fusion) in a window or headless, on a save store in memory: it
// reads the content and nothing else of the game's files, and writes no save. Keys, the mouse,
// --script, --frames, --dt, --now, --seed, --screenshot and --demo-cursor work as for the game, through
// the game's own front end and frame loop (headless without --frames it runs 600 frames).
int RunShowcase(const Options& options, std::chrono::steady_clock::time_point launched);

}  // namespace tarvokan::app
