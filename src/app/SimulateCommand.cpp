#include "app/SimulateCommand.h"

#include <cmath>

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "content/DinoContent.h"

namespace tarvokan::app {

namespace {

constexpr std::size_t kShownBytes = 40;

std::string Quoted(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kShownBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return "\"" + shown + (text.size() > kShownBytes ? "...\"" : "\"");
}

}  // namespace

CLI::App* AddSimulateCommand(CLI::App& app, SimulateArguments& arguments) {
    CLI::App* command = app.add_subcommand(
        "simulate", "Play the game headless with a scripted player, far above real time, for balance figures");
    command->add_option("--hours", arguments.hours, "Simulated hours, 0.1 to 1000 (default 24)");
    command->add_option("--strategy", arguments.strategy,
                        "idle (never taps), greedy (buys the cheapest upgrade it can afford) or tapper (greedy, "
                        "also keeps double speed up and fights when healthy)")
        ->required();
    command->add_option("--seed", arguments.seed, "Seed of the game's random numbers (0 to 18446744073709551615)");
    command->add_option("--owned", arguments.owned, "Dinosaurs owned from the start, in roster order, 1 to 10");
    command->add_flag("--every-frame", arguments.everyFrame,
                      "idle: step every frame instead of catching each minute up as time away");
    command->add_option("--csv", arguments.csv, "Write one row per simulated minute to this file");
    command->add_option("--plot", arguments.plot, "Draw the run's chart into this PNG");
    return command;
}

std::optional<SimulateOptions> CheckSimulateOptions(const CLI::App& command, const SimulateArguments& arguments,
                                                    std::string& error) {
    SimulateOptions options;
    const std::optional<double> hours = ParseDecimal(arguments.hours);
    if (!hours || !std::isfinite(*hours) || *hours < kMinSimHours || *hours > kMaxSimHours) {
        error = "simulate --hours must be a number from 0.1 to 1000, found " + Quoted(arguments.hours);
        return std::nullopt;
    }
    options.hours = *hours;
    if (arguments.strategy == "idle") {
        options.strategy = SimStrategy::Idle;
    } else if (arguments.strategy == "greedy") {
        options.strategy = SimStrategy::Greedy;
    } else if (arguments.strategy == "tapper") {
        options.strategy = SimStrategy::Tapper;
    } else {
        error = "simulate --strategy must be idle, greedy or tapper, found " + Quoted(arguments.strategy);
        return std::nullopt;
    }
    const std::optional<std::uint64_t> seed = ParseWhole<std::uint64_t>(arguments.seed);
    if (!seed) {
        error = "simulate --seed must be a whole number from 0 to 18446744073709551615, found " + Quoted(arguments.seed);
        return std::nullopt;
    }
    options.seed = *seed;
    const std::optional<int> owned = ParseWhole<int>(arguments.owned);
    if (!owned || *owned < 1 || *owned > static_cast<int>(DinoContent::kRosterSize)) {
        error = "simulate --owned must be a whole number from 1 to 10, found " + Quoted(arguments.owned);
        return std::nullopt;
    }
    options.owned = *owned;
    options.everyFrame = arguments.everyFrame;
    if (options.everyFrame && options.strategy != SimStrategy::Idle) {
        error = "simulate --every-frame is for --strategy idle (the others always step every frame)";
        return std::nullopt;
    }
    for (const auto& [option, file] : {std::pair{"--csv", &arguments.csv}, std::pair{"--plot", &arguments.plot}}) {
        if (command.count(option) == 0) continue;
        if (const std::string problem = CheckOutputFile(option, *file, Quoted); !problem.empty()) {
            error = "simulate " + problem;
            return std::nullopt;
        }
    }
    options.csv = arguments.csv;
    options.plot = arguments.plot;
    return options;
}

}  // namespace tarvokan::app
