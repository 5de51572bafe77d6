#include "app/CommandLine.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace tarvokan::app {

namespace {

constexpr const char* kVersion = "tarvokan 0.1";

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    std::string screenshot;
    std::string script;
    std::string save;
    std::string now;
    std::string writeIcon;
    double dt = 0.0;
    long frames = 0;

    CLI::App app("Tarvokan: train a gym full of dinosaurs.", "tarvokan");
    app.set_version_flag("--version", kVersion);
    app.footer("Exit status: 0 when the game quit with everything saved, 2 for bad input or a save it cannot use\n"
               "(another copy holds it, or a newer version wrote it), 3 when progress could not be saved.");
    app.add_flag("--headless", options.headless, "Run without a window (draws into memory)");
    app.add_option("--frames", frames, "Run this many frames, then quit (0: until closed)");
    app.add_option("--dt", dt, "Fixed frame step in seconds (headless default 1/60)");
    app.add_option("--screenshot", screenshot, "Write a PNG of the last frame");
    app.add_option("--seed", options.seed, "Seed of the game's random numbers");
    app.add_flag("--list-widgets", options.listWidgets, "After the last frame, print every widget's path");
    app.add_option("--script", script, "Scripted input, one command a line");
    app.add_option("--save", save, "Save file (default: $XDG_DATA_HOME/tarvokan/save.db)");
    app.add_option("--now", now, "Fix the UTC clock at start, like 2026-12-23T10:00:00.000Z");
    app.add_flag("--notifications", options.notifications, "Print the pending notifications of the save and exit");
    app.add_flag("--draw-every-frame", options.drawEveryFrame, "Headless: draw every frame, not just the last");
    app.add_flag("--skip-tutorial", options.skipTutorial, "Start past the tutorial (for developers and tests)");
    app.add_option("--write-icon", writeIcon, "Write the 256 x 256 desktop icon (PNG) and exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            // --help or --version: CLI11 prints it to stdout.
            app.exit(error);
            return CommandLine{std::nullopt, 0};
        }
        std::fprintf(stderr, "tarvokan: %s\n%s", error.what(), app.help().c_str());
        return CommandLine{std::nullopt, 2};
    }

    // Ranges are checked here, with messages a person can read.
    auto fail = [&app](const std::string& message) {
        std::fprintf(stderr, "tarvokan: %s\n%s", message.c_str(), app.help().c_str());
        return CommandLine{std::nullopt, 2};
    };
    if (frames < 0) return fail("--frames must be 0 or more");
    if (app.count("--dt") > 0 && !(dt > 0.0 && dt <= 1.0)) return fail("--dt must be above 0 and at most 1 second");
    if (app.count("--now") > 0) {
        options.now = engine::ParseIso8601(now);
        if (!options.now) return fail("--now must look like 2026-12-23T10:00:00.000Z");
    }
    options.frames = frames;
    options.dt = dt;
    options.screenshot = screenshot;
    options.script = script;
    options.save = save;
    options.writeIcon = writeIcon;
    return CommandLine{options, 0};
}

}  // namespace tarvokan::app
