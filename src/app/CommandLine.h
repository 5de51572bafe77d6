#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/UtcTime.h"

namespace tarvokan::app {

struct Options {
    bool headless = false;
    // Frames to run; 0 runs until the player quits.
    long frames = 0;
    // Fixed step in seconds; 0 steps by the real clock (headless then uses 1/60).
    double dt = 0.0;
    std::filesystem::path screenshot;
    std::uint64_t seed = 1;
    bool listWidgets = false;
    std::filesystem::path script;
    std::filesystem::path save;
    std::optional<engine::UtcTime> now;
    bool notifications = false;
    bool drawEveryFrame = false;
    // Start past the tutorial, as the content's developer switch does.
    bool skipTutorial = false;
    // Write the desktop icon to this file and exit without starting the game.
    std::filesystem::path writeIcon;
};

struct CommandLine {
    std::optional<Options> options;
    // When options is empty: 0 after --help or --version, 2 after an error (already printed).
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace tarvokan::app
