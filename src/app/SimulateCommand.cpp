/*
 * Declares the command line of the simulate subcommand and turns what was typed into checked
 * options. CLI11 fills a SimulateArguments, numbers still as text, and CheckSimulateOptions parses
 * and cross-checks it into a SimulateOptions or gives one error line. The check also asks the
 * subcommand which options were typed, so it must come after parsing and be given the App that
 * AddSimulateCommand returned.
 */
#include "app/SimulateCommand.h"

#include <cmath>

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "content/DinoContent.h"

namespace tarvokan::app {

namespace {

constexpr std::size_t kShownBytes = 40;

// Makes typed text fit for a one-line error: control bytes become '?', and text over kShownBytes
// is cut and marked. With 41 bytes, the first 40 appear, followed by "..." inside the quotes.
std::string Quoted(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kShownBytes)) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative, fall below 0x20
        // and turn UTF-8 letters into '?'.
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return "\"" + shown + (text.size() > kShownBytes ? "...\"" : "\"");
}

}  // namespace

const char* StrategyName(SimStrategy strategy) {
    switch (strategy) {
        case SimStrategy::Idle: return "idle";
        case SimStrategy::Greedy: return "greedy";
        case SimStrategy::Tapper: return "tapper";
        case SimStrategy::Prestiger: return "prestiger";
        case SimStrategy::Idler: return "idler";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new strategy lacks its case.
    return "idle";
}

// CLI11 keeps references to the fields of `arguments` and writes them during parsing, so the
// struct must outlive the parse. The returned App is owned by `app`.
CLI::App* AddSimulateCommand(CLI::App& app, SimulateArguments& arguments) {
    CLI::App* command = app.add_subcommand(
        "simulate", "Play the game headless with a scripted player, far above real time, for balance figures");
    // Bound to a string, as the other numbers are, so a bad value reaches CheckSimulateOptions and
    // gets its wording instead of CLI11's.
    command->add_option("--hours", arguments.hours, "Simulated hours, 0.1 to 1000 (default 24)");
    command->add_option("--strategy", arguments.strategy,
                        "idle (never taps), greedy (buys the cheapest upgrade it can afford), tapper (greedy, "
                        "also keeps double speed up, fights when healthy and presses charged abilities), prestiger "
                        "(the tapper, also prestiging whenever it can) or idler (opens the game every 4 hours, "
                        "spends, fights once and closes it)");
    command->add_option("--seed", arguments.seed, "Seed of the game's random numbers (0 to 18446744073709551615)");
    command->add_option("--owned", arguments.owned, "Dinosaurs owned from the start, in roster order, 1 to 10");
    command->add_flag("--every-frame", arguments.everyFrame,
                      "idle: step every frame instead of catching each minute up as time away");
    command->add_flag("--from-new-game", arguments.fromNewGame,
                      "Start from a new game with the tutorial skipped (default: play the tutorial first)");
    command->add_option("--taps-per-second", arguments.tapsPerSecond,
                        "tapper and prestiger: taps a second on the floor and in the arena, 0 to 10 (default 4)");
    command->add_flag("--report", arguments.report,
                      "Print each pacing target with its value and pass or fail (plays tapper, prestiger and idler "
                      "with the seed; no --strategy needed)");
    command->add_option("--csv", arguments.csv, "Write one row per simulated minute to this file");
    command->add_option("--plot", arguments.plot, "Draw the run's chart into this PNG");
    command->add_flag("--check-layout", arguments.checkLayout,
                      "With --plot: check the chart's texts for clipping, overlap and contrast (exit 1 on findings)");
    command->add_option("--script-out", arguments.scriptOut,
                        "Write the simulated hands' taps of the game's first start as an input script (--script)");
    return command;
}

// Stops at the first problem, so `error` names one option even when several are wrong. `error` is
// written only on failure; the returned optional tells success.
std::optional<SimulateOptions> CheckSimulateOptions(const CLI::App& command, const SimulateArguments& arguments,
                                                    std::string& error) {
    // Every field is overwritten before a successful return, so the defaults that count are those
    // of SimulateArguments, which pass through the same checks as typed text.
    SimulateOptions options;
    const std::optional<double> hours = ParseDecimal(arguments.hours);
    // NaN compares false with both bounds and would pass the range test alone, hence isfinite.
    if (!hours || !std::isfinite(*hours) || *hours < kMinSimHours || *hours > kMaxSimHours) {
        error = "simulate --hours must be a number from 0.1 to 1000, found " + Quoted(arguments.hours);
        return std::nullopt;
    }
    options.hours = *hours;
    options.report = arguments.report;
    if (arguments.strategy.empty() && !options.report) {
        error = "simulate --strategy is required (idle, greedy, tapper, prestiger or idler), or --report";
        return std::nullopt;
    }
    // Only --report gets here without a strategy. Tapper then stands in for the checks below:
    // --taps-per-second is accepted, --every-frame refused.
    if (arguments.strategy.empty()) {
        options.strategy = SimStrategy::Tapper;
    } else if (arguments.strategy == "idle") {
        options.strategy = SimStrategy::Idle;
    } else if (arguments.strategy == "greedy") {
        options.strategy = SimStrategy::Greedy;
    } else if (arguments.strategy == "tapper") {
        options.strategy = SimStrategy::Tapper;
    } else if (arguments.strategy == "prestiger") {
        options.strategy = SimStrategy::Prestiger;
    } else if (arguments.strategy == "idler") {
        options.strategy = SimStrategy::Idler;
    } else {
        error = "simulate --strategy must be idle, greedy, tapper, prestiger or idler, found " +
                Quoted(arguments.strategy);
        return std::nullopt;
    }
    const std::optional<std::uint64_t> seed = ParseWhole<std::uint64_t>(arguments.seed);
    if (!seed) {
        error = "simulate --seed must be a whole number from 0 to 18446744073709551615, found " + Quoted(arguments.seed);
        return std::nullopt;
    }
    options.seed = *seed;
    const std::optional<int> owned = ParseWhole<int>(arguments.owned);
    // The bound follows kRosterSize, but the message and the help text spell out 10 and must
    // change with it.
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
    options.fromNewGame = arguments.fromNewGame;
    const std::optional<double> taps = ParseDecimal(arguments.tapsPerSecond);
    if (!taps || !std::isfinite(*taps) || *taps < 0.0 || *taps > kMaxTapsPerSecond) {
        error = "simulate --taps-per-second must be a number from 0 to 10, found " + Quoted(arguments.tapsPerSecond);
        return std::nullopt;
    }
    options.tapsPerSecond = *taps;
    // The field holds "4" even when nothing was typed, so only the count shows use: greedy with
    // --taps-per-second 4 is refused, greedy without it is not.
    if (command.count("--taps-per-second") > 0 && options.strategy != SimStrategy::Tapper &&
        options.strategy != SimStrategy::Prestiger) {
        error = "simulate --taps-per-second is for --strategy tapper or prestiger";
        return std::nullopt;
    }
    if (options.report && (command.count("--csv") > 0 || command.count("--plot") > 0)) {
        error = "simulate --report writes no --csv or --plot (bench/balance writes the charts)";
        return std::nullopt;
    }
    for (const auto& [option, file] : {std::pair{"--csv", &arguments.csv}, std::pair{"--plot", &arguments.plot},
                                       std::pair{"--script-out", &arguments.scriptOut}}) {
        // An option left out keeps its empty path, which means no such output, so only typed ones
        // are checked.
        if (command.count(option) == 0) continue;
        if (const std::string problem = CheckOutputFile(option, *file, Quoted); !problem.empty()) {
            error = "simulate " + problem;
            return std::nullopt;
        }
    }
    // As --report has already refused --plot, --report with --check-layout ends here too.
    if (arguments.checkLayout && arguments.plot.empty()) {
        error = "simulate --check-layout checks the chart: it needs --plot";
        return std::nullopt;
    }
    options.csv = arguments.csv;
    options.plot = arguments.plot;
    options.checkLayout = arguments.checkLayout;
    options.scriptOut = arguments.scriptOut;
    return options;
}

}  // namespace tarvokan::app
