#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/Replayer.h"

namespace tarvokan::app {

// Runs the game as the command line asks: opens the save, builds and starts the scene, runs the
// frames in a window or headless, and saves at the end. Returns the process exit code.
// A replay hands over its recording, checked whole and open (see RunReplay).
int RunGame(const Options& options, std::unique_ptr<Replayer> replayer = nullptr);

// `tarvokan --notifications`: prints the save's pending notifications without starting the game.
int PrintPendingNotifications(const Options& options);

}  // namespace tarvokan::app
