#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvokan::app {

// idle never taps; greedy buys the cheapest upgrade it can; tapper also keeps double speed up, fights
// and presses charged abilities; prestiger is the tapper prestiging whenever it can; idler opens the
// game every 4 hours, spends, fights once and closes it.
enum class SimStrategy { Idle, Greedy, Tapper, Prestiger, Idler };
const char* StrategyName(SimStrategy strategy);

// The tapping hand's pace, taps a second, both ends allowed.
inline constexpr double kMaxTapsPerSecond = 10.0;

// The ends of `tarvokan simulate`'s numbers, both allowed.
inline constexpr double kMinSimHours = 0.1;
// Forty days: every simulated minute's row is kept for the chart.
inline constexpr double kMaxSimHours = 1000.0;

// `tarvokan simulate --hours N --strategy idle|greedy|tapper|prestiger|idler [--seed S] [--owned N]
// [--every-frame] [--from-new-game] [--taps-per-second N] [--report] [--csv FILE] [--plot FILE [--check-layout]] [--script-out FILE]`.
struct SimulateOptions {
    double hours = 24.0;  // simulated hours, kMinSimHours to kMaxSimHours
    SimStrategy strategy = SimStrategy::Greedy;
    std::uint64_t seed = 1;
    // Dinosaurs of the roster (in menu order) owned from the start, 1 to 10.
    int owned = 1;
    // Idle only: step every frame instead of catching each minute up as time away.
    bool everyFrame = false;
    // Start from a new game with the tutorial skipped, instead of playing the tutorial first.
    bool fromNewGame = false;
    // The tapper's and prestiger's taps on the floor and in the arena, 0 to kMaxTapsPerSecond.
    double tapsPerSecond = 4.0;
    // Print each pacing target with its value and pass or fail (plays the strategies the targets need).
    bool report = false;
    std::filesystem::path csv;
    std::filesystem::path plot;
    // Judges the chart's texts as the game's --check-layout judges the game's, exit 1 on findings.
    bool checkLayout = false;
    // Writes the hands' input of the game's first start as a script, to watch the run in a window.
    std::filesystem::path scriptOut;
};

// The subcommand's options as typed; checked by CheckSimulateOptions.
struct SimulateArguments {
    std::string hours = "24";
    std::string strategy;
    std::string seed = "1";
    std::string owned = "1";
    bool everyFrame = false;
    bool fromNewGame = false;
    std::string tapsPerSecond = "4";
    bool report = false;
    std::string csv;
    std::string plot;
    bool checkLayout = false;
    std::string scriptOut;
};

// Adds the `simulate` subcommand to the program's command line.
CLI::App* AddSimulateCommand(CLI::App& app, SimulateArguments& arguments);
// The options, or one line naming the option that is wrong (in `error`).
std::optional<SimulateOptions> CheckSimulateOptions(const CLI::App& command, const SimulateArguments& arguments,
                                                    std::string& error);

}  // namespace tarvokan::app
