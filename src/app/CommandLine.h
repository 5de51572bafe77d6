#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/FramePacer.h"
#include "app/SimulateCommand.h"
#include "engine/UtcTime.h"

namespace tarvokan::app {

// The ends of the numeric options, both allowed.
inline constexpr long kMaxFrames = 1'000'000'000;  // about 190 days of frames at 60 a second
inline constexpr double kMinDt = 0.0001;           // seconds; below it game time barely moves
inline constexpr double kMaxDt = 1.0;              // seconds
inline constexpr int kMinFpsIdle = IdleRate::kMinIdleRate;  // frames per second
inline constexpr int kMaxFpsIdle = IdleRate::kMaxIdleRate;  // the full rate: no drop

struct Options {
    bool headless = false;
    // Frames to run, 0 to kMaxFrames; 0 runs until the player quits.
    long frames = 0;
    // Fixed step in seconds, kMinDt to kMaxDt; 0 steps by the real clock (headless then uses 1/60).
    double dt = 0.0;
    std::filesystem::path screenshot;
    std::uint64_t seed = 1;
    bool listWidgets = false;
    std::filesystem::path script;
    std::filesystem::path save;
    std::optional<engine::UtcTime> now;
    bool notifications = false;
    bool drawEveryFrame = false;
    // Judge the layout of every frame drawn (the last, each F12, all with drawEveryFrame): texts cut off,
    // crossing, unreadable or covered, one line each, then a count; findings make the exit status 1.
    bool checkLayout = false;
    // Start past the tutorial, as the content's developer switch does.
    bool skipTutorial = false;
    // Write the desktop icon to this file and exit without starting the game.
    std::filesystem::path writeIcon;
    // --ads off: no house interstitial is ever ready, so none is shown (the ad timer keeps retrying).
    bool ads = true;
    // Print the debug log (vibrations, services, the save's details) on stderr as it is written.
    bool verbose = false;
    // --showcase fusion: the fusion showcase's own scene on a save in memory; empty runs the game.
    std::string showcase;
    // Draw the mouse as a cursor (for recording videos); its tweens start every frame.
    bool demoCursor = false;
    // Write the save's table to this file, or replace the save with this file's table, and exit
    // without starting the game (see app/SaveTransferCommand.h).
    std::filesystem::path exportSave;
    std::filesystem::path importSave;
    // Frames per second of the window in the gym once the player has left it alone for a few seconds,
    // kMinFpsIdle to kMaxFpsIdle; kMaxFpsIdle keeps the full rate.
    int fpsIdle = IdleRate::kDefaultIdleRate;
    // --record FILE: the session's seed, start, steps and input go to this file as the run goes.
    std::filesystem::path record;
    // --replay FILE: the run takes its seed, start, save, steps and input from this recording.
    std::filesystem::path replay;
    // `tarvokan simulate ...`: the balance simulator instead of the game.
    std::optional<SimulateOptions> simulate;
};

struct CommandLine {
    std::optional<Options> options;
    // When options is empty: 0 after --help or --version, 2 after an error (already printed, one line
    // naming the option).
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace tarvokan::app
