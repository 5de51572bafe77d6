#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "app/RunFiles.h"
#include "app/SimulateCommand.h"
#include "content/GameContent.h"
#include "engine/SqliteSaveStore.h"

#include "core/GameVersion.h"
#include "core/ShownText.h"

namespace tarvokan::app {

namespace {

// A found value is shown up to this many bytes: enough to recognise it, and the message stays short.
constexpr std::size_t kShownBytes = 60;

// Fixes the length limit, which gives the one-argument form that CheckOutputFile is handed below.
std::string Quoted(std::string_view text) { return QuotedShort(text, kShownBytes); }

// The program's own options (simulate has its own), as CLI11 counts them.
constexpr const char* kOptionNames[] = {
    "--headless", "--frames",      "--dt",          "--screenshot", "--seed",     "--list-widgets",
    "--script",   "--save",        "--now",         "--notifications", "--draw-every-frame", "--skip-tutorial",
    "--write-icon", "--ads",       "--verbose",     "--export-save", "--import-save", "--fps-idle",
    "--showcase", "--demo-cursor", "--record",      "--replay"};

// A command that does one thing instead of the game, and the options it reads: any other option given
// with it would be dropped without a word, so the pair is refused.
struct Command {
    const char* option;
    const char* does;  // says why the other option cannot be given with it
    std::vector<std::string_view> takes;
};

// Options that, given together, leave the first without effect.
struct IgnoredPair {
    const char* option;
    const char* with;
    const char* why;
};
constexpr IgnoredPair kIgnoredPairs[] = {
    {"--fps-idle", "--headless", "a headless run keeps the full rate"},
    {"--fps-idle", "--dt", "a fixed step keeps the full rate"},
};

// One line naming both options when two cannot go together, else empty.
std::string CheckCombination(const CLI::App& app, bool simulate) {
    if (simulate) {
        for (const char* option : kOptionNames) {
            if (app.count(option) > 0) {
                return std::string(option) + " cannot be given with simulate: it plays a game of its own, on no save";
            }
        }
        return {};
    }
    const std::vector<Command> commands = {
        {"--notifications", "it only prints the save's pending notifications", {"--save"}},
        {"--export-save", "it writes the save's table to a file and exits", {"--save", "--now", "--verbose"}},
        {"--import-save", "it replaces the save's table from a file and exits", {"--save", "--now", "--verbose"}},
        {"--write-icon", "it draws the icon and exits", {}},
        {"--showcase",
         "the showcase runs its own scene on no save",
         {"--headless", "--frames", "--dt", "--screenshot", "--seed", "--script", "--now", "--demo-cursor", "--verbose"}},
        {"--replay",
         "the recording sets it",
         {"--headless", "--screenshot", "--save", "--list-widgets", "--draw-every-frame", "--verbose", "--fps-idle",
          "--demo-cursor"}},
    };
    const Command* chosen = nullptr;
    for (const Command& command : commands) {
        if (app.count(command.option) == 0) continue;
        if (chosen != nullptr) return std::string(chosen->option) + " and " + command.option + " cannot be used together";
        chosen = &command;
    }
    if (chosen != nullptr) {
        for (const char* option : kOptionNames) {
            if (option == std::string_view(chosen->option) || app.count(option) == 0) continue;
            if (std::find(chosen->takes.begin(), chosen->takes.end(), option) != chosen->takes.end()) continue;
            return std::string(option) + " cannot be given with " + chosen->option + ": " + chosen->does;
        }
    }
    for (const IgnoredPair& pair : kIgnoredPairs) {
        if (app.count(pair.option) > 0 && app.count(pair.with) > 0) {
            return std::string(pair.option) + " cannot be given with " + pair.with + ": " + pair.why;
        }
    }
    return {};
}

// One line when a file the run writes is the save, one of the files kept beside it, an input or
// another output of the run; else empty.
std::string CheckRunFiles(const Options& options) {
    std::vector<RunFile> outputs;
    std::vector<RunFile> inputs;
    const auto add = [](std::vector<RunFile>& files, const char* role, const std::filesystem::path& path) {
        if (!path.empty()) files.push_back({role, path});
    };
    add(outputs, "--screenshot", options.screenshot);
    add(outputs, "--record", options.record);
    add(outputs, "--write-icon", options.writeIcon);
    add(outputs, "--export-save", options.exportSave);
    if (options.simulate) {
        add(outputs, "simulate --csv", options.simulate->csv);
        add(outputs, "simulate --plot", options.simulate->plot);
    }
    add(inputs, "--script", options.script);
    add(inputs, "--replay", options.replay);
    add(inputs, "--import-save", options.importSave);
    for (const std::filesystem::path& file : ContentFiles(DefaultAssetDirectory())) {
        inputs.push_back({"the game's content file", file});
    }
    // The player's own save is kept whatever save this run names.
    const std::filesystem::path defaultSave = engine::DefaultSavePath();
    const std::filesystem::path save = options.save.empty() ? defaultSave : options.save;
    std::vector<RunFile> kept = inputs;
    for (const std::filesystem::path& each : {save, defaultSave == save ? std::filesystem::path() : defaultSave}) {
        if (each.empty()) continue;
        const std::vector<RunFile> files = SaveFiles(each);
        kept.insert(kept.end(), files.begin(), files.end());
    }
    if (std::string problem = CheckOutputsApart(outputs, kept, Quoted); !problem.empty()) return problem;
    // A game and an import write the save itself: it must not be one of the inputs either.
    const bool writesSave = options.replay.empty() && options.showcase.empty() && options.writeIcon.empty() &&
                            options.exportSave.empty() && !options.notifications && !options.simulate;
    if (!writesSave || save.empty()) return {};
    return CheckOutputsApart({RunFile{"the save", save}}, inputs, Quoted);
}

}  // namespace

namespace {

// What the options are read into before their checks: numbers as text, so a check names the option and the
// range and takes no value a conversion would bend (a negative seed wrapped round, a frame count past its type).
struct RawArguments {
    std::string screenshot;
    std::string script;
    std::string save;
    std::string now;
    std::string writeIcon;
    std::string ads = "on";
    std::string record;
    std::string replay;
    std::string exportSave;
    std::string importSave;
    std::string frames;
    std::string dt;
    std::string seed;
    std::string fpsIdle;
    std::string showcase;
};

void DeclareOptions(CLI::App& app, Options& options, RawArguments& raw) {
    app.set_version_flag("--version", std::string("tarvokan ") + kGameVersion);
    app.footer("Exit status: 0 when the game quit with everything saved, 2 for bad input or a save it cannot use\n"
               "(another copy holds it, or a newer version wrote it), 3 when progress could not be saved.");
    app.add_flag("--headless", options.headless, "Run without a window (draws into memory)");
    app.add_option("--frames", raw.frames, "Run this many frames, then quit (0: until closed; at most 1000000000)");
    app.add_option("--dt", raw.dt, "Fixed frame step in seconds, 0.0001 to 1 (headless default 1/60)");
    app.add_option("--screenshot", raw.screenshot, "Write a PNG of the last frame");
    app.add_option("--seed", raw.seed, "Seed of the game's random numbers (0 to 18446744073709551615)");
    app.add_flag("--list-widgets", options.listWidgets, "After the last frame, print every widget's path");
    app.add_option("--script", raw.script, "Scripted input, one command a line");
    app.add_option("--save", raw.save, "Save file (default: $XDG_DATA_HOME/tarvokan/save.db)");
    app.add_option("--now", raw.now, "Fix the UTC clock at start, like 2026-12-23T10:00:00.000Z");
    app.add_flag("--notifications", options.notifications, "Print the pending notifications of the save and exit");
    app.add_flag("--draw-every-frame", options.drawEveryFrame, "Headless: draw every frame, not just the last");
    app.add_flag("--check-layout", options.checkLayout,
                 "Judge the layout of each frame drawn (the last, each F12, every one with --draw-every-frame); "
                 "findings exit 1");
    app.add_flag("--skip-tutorial", options.skipTutorial, "Start past the tutorial (for developers and tests)");
    app.add_option("--write-icon", raw.writeIcon, "Write the 256 x 256 desktop icon (PNG) and exit");
    app.add_option("--ads", raw.ads, "House interstitials: on (the default) or off");
    app.add_flag("--verbose", options.verbose, "Print the debug log on stderr (vibrations, services, save details)");
    app.add_option("--export-save", raw.exportSave,
                   "Write the save as a small text file and exit (refused while a game runs)");
    app.add_option("--import-save", raw.importSave,
                   "Check a file --export-save wrote, replace the save with it (the old one kept beside it) and exit");
    app.add_option("--fps-idle", raw.fpsIdle,
                   "Frames a second in the gym after a few seconds without input, 10 to 60 (default 30; 60: no drop)");

    app.add_option("--showcase", raw.showcase, "Run a showcase scene instead of the game: fusion (touches no save)");
    app.add_flag("--demo-cursor", options.demoCursor, "Draw the mouse cursor, for recording videos of the game");
    app.add_option("--record", raw.record, "Write the session (seed, start, save, each frame's step and input) to a file");
    app.add_option("--replay", raw.replay, "Play a recorded session again, bit for bit, on a copy of its save");
}

// The recording options, the numbers and the choices: one line naming the first option that is wrong, or empty.
std::string CheckValues(const CLI::App& app, const RawArguments& raw, Options& options) {
    if (app.count("--record") > 0) {
        if (std::string problem = CheckOutputFile("--record", raw.record, Quoted); !problem.empty()) return problem;
        options.record = raw.record;
    }
    if (app.count("--replay") > 0) {
        if (raw.replay.empty()) return "--replay must name a file, found an empty path";
        options.replay = raw.replay;
    }
    if (app.count("--frames") > 0) {
        const std::optional<long> parsed = ParseWhole<long>(raw.frames);
        if (!parsed || *parsed < 0 || *parsed > kMaxFrames) {
            return "--frames must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", found " +
                   Quoted(raw.frames);
        }
        options.frames = *parsed;
    }
    if (app.count("--dt") > 0) {
        const std::optional<double> parsed = ParseDecimal(raw.dt);
        if (!parsed || *parsed < kMinDt || *parsed > kMaxDt) {
            return "--dt must be a number of seconds from 0.0001 to 1, found " + Quoted(raw.dt);
        }
        options.dt = *parsed;
    }
    if (app.count("--seed") > 0) {
        const std::optional<std::uint64_t> parsed = ParseWhole<std::uint64_t>(raw.seed);
        if (!parsed) return "--seed must be a whole number from 0 to 18446744073709551615, found " + Quoted(raw.seed);
        options.seed = *parsed;
    }
    if (app.count("--fps-idle") > 0) {
        const std::optional<int> parsed = ParseWhole<int>(raw.fpsIdle);
        if (!parsed || *parsed < kMinFpsIdle || *parsed > kMaxFpsIdle) {
            return "--fps-idle must be a whole number from " + std::to_string(kMinFpsIdle) + " to " +
                   std::to_string(kMaxFpsIdle) + ", found " + Quoted(raw.fpsIdle);
        }
        options.fpsIdle = *parsed;
    }
    if (app.count("--now") > 0) {
        options.now = engine::ParseIso8601(raw.now);
        if (!options.now) return "--now must look like 2026-12-23T10:00:00.000Z, found " + Quoted(raw.now);
    }
    if (app.count("--showcase") > 0) {
        if (raw.showcase != "fusion") return "--showcase must be fusion, found " + Quoted(raw.showcase);
        options.showcase = raw.showcase;
    }
    if (raw.ads != "on" && raw.ads != "off") return "--ads must be on or off, found " + Quoted(raw.ads);
    options.ads = raw.ads == "on";
    return {};
}

// The files the run reads and writes: one line naming the first option that is wrong, or empty.
std::string CheckPaths(const CLI::App& app, const RawArguments& raw, Options& options) {
    // An empty path is a mistake of the caller, never a request for the default (the player's real save).
    if (app.count("--save") > 0 && raw.save.empty()) return "--save must name a file, found an empty path";
    if (app.count("--script") > 0) {
        if (raw.script.empty()) return "--script must name a file, found an empty path";
        std::error_code ignored;
        if (std::filesystem::is_directory(raw.script, ignored)) {
            return "--script " + Quoted(raw.script) + " is a directory, not a script";
        }
    }
    if (app.count("--screenshot") > 0) {
        if (std::string problem = CheckOutputFile("--screenshot", raw.screenshot, Quoted); !problem.empty()) {
            return problem;
        }
    }
    if (app.count("--export-save") > 0) {
        if (std::string problem = CheckOutputFile("--export-save", raw.exportSave, Quoted); !problem.empty()) {
            return problem;
        }
    }
    if (app.count("--import-save") > 0 && raw.importSave.empty()) {
        return "--import-save must name a file, found an empty path";
    }
    options.exportSave = raw.exportSave;
    options.importSave = raw.importSave;
    // The icon writer makes the folders it needs; only an empty path is a mistake here.
    if (app.count("--write-icon") > 0 && raw.writeIcon.empty()) {
        return "--write-icon must name a file, found an empty path";
    }
    options.screenshot = raw.screenshot;
    options.script = raw.script;
    options.save = raw.save;
    options.writeIcon = raw.writeIcon;
    return CheckRunFiles(options);
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    RawArguments raw;
    SimulateArguments simulateArguments;
    CLI::App app("Tarvokan: train a gym full of dinosaurs.", "tarvokan");
    DeclareOptions(app, options, raw);
    CLI::App* simulate = AddSimulateCommand(app, simulateArguments);

    // One line naming the option, and where to read more: the whole help would bury the line.
    const auto fail = [](const std::string& message) {
        std::fprintf(stderr, "tarvokan: %s; try --help\n", Printable(message).c_str());
        return CommandLine{std::nullopt, 2};
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            // --help or --version: CLI11 prints it to stdout.
            app.exit(error);
            return CommandLine{std::nullopt, 0};
        }
        return fail(error.what());
    }

    if (const std::string problem = CheckCombination(app, simulate->parsed()); !problem.empty()) return fail(problem);
    if (simulate->parsed()) {
        std::string problem;
        options.simulate = CheckSimulateOptions(*simulate, simulateArguments, problem);
        if (!options.simulate) return fail(problem);
        if (problem = CheckRunFiles(options); !problem.empty()) return fail(problem);
        return CommandLine{options, 0};
    }
    if (const std::string problem = CheckValues(app, raw, options); !problem.empty()) return fail(problem);
    if (const std::string problem = CheckPaths(app, raw, options); !problem.empty()) return fail(problem);
    return CommandLine{options, 0};
}

}  // namespace tarvokan::app
