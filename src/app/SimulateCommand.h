#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvokan::app {

enum class SimStrategy { Idle, Greedy, Tapper };

// The ends of `tarvokan simulate`'s numbers, both allowed.
inline constexpr double kMinSimHours = 0.1;
// Forty days: every simulated minute's row is kept for the chart.
inline constexpr double kMaxSimHours = 1000.0;

// `tarvokan simulate --hours N --strategy idle|greedy|tapper [--seed S] [--owned N] [--every-frame]
// [--csv FILE] [--plot FILE]`.
struct SimulateOptions {
    double hours = 24.0;  // simulated hours, kMinSimHours to kMaxSimHours
    SimStrategy strategy = SimStrategy::Greedy;
    std::uint64_t seed = 1;
    // Dinosaurs of the roster (in menu order) owned from the start, 1 to 10.
    int owned = 1;
    // Idle only: step every frame instead of catching each minute up as time away.
    bool everyFrame = false;
    std::filesystem::path csv;
    std::filesystem::path plot;
};

// The subcommand's options as typed; checked by CheckSimulateOptions.
struct SimulateArguments {
    std::string hours = "24";
    std::string strategy;
    std::string seed = "1";
    std::string owned = "1";
    bool everyFrame = false;
    std::string csv;
    std::string plot;
};

// Adds the `simulate` subcommand to the program's command line.
CLI::App* AddSimulateCommand(CLI::App& app, SimulateArguments& arguments);
// The options, or one line naming the option that is wrong (in `error`).
std::optional<SimulateOptions> CheckSimulateOptions(const CLI::App& command, const SimulateArguments& arguments,
                                                    std::string& error);

}  // namespace tarvokan::app
