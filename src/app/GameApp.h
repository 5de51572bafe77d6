#pragma once

#include "app/CommandLine.h"

namespace tarvokan::app {

// Runs the game as the command line asks: opens the save, builds and starts the scene, runs the
// frames in a window or headless, and saves at the end. Returns the process exit code.
int RunGame(const Options& options);

// `tarvokan --notifications`: prints the save's pending notifications without starting the game.
int PrintPendingNotifications(const Options& options);

}  // namespace tarvokan::app
