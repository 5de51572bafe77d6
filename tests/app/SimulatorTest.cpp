// The balance simulator: the strategies play the real game, the CSV has one row per simulated minute
// in a fixed shape, the chart is a readable PNG, the idle catch-up stays near stepping every frame,
// every option is range-checked in one line, and a few hours of play keep the pacing targets.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/BalanceChart.h"
#include "app/CommandLine.h"
#include "tools/PacingReport.h"
#include "app/ShellText.h"
#include "tools/Simulator.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

// Loads the content on the first call and hands every later call the same object. A load error is
// thrown out of the static's initialiser, which leaves it uninitialised, so the next test that
// asks for the content tries the load again and fails with the same kind of message.
const GameContent& Content() {
    static const GameContent content = [] {
        auto loaded = LoadGameContent(DefaultAssetDirectory());
        if (auto* error = std::get_if<ContentError>(&loaded)) throw std::runtime_error(error->message);
        return std::get<GameContent>(std::move(loaded));
    }();
    return content;
}

// Options not set here keep the defaults of SimulateOptions, so two calls that differ only in
// everyFrame compare the same run advanced in two ways.
SimResult Play(SimStrategy strategy, double hours, bool everyFrame = false, int owned = 1) {
    SimulateOptions options;
    options.strategy = strategy;
    options.hours = hours;
    options.everyFrame = everyFrame;
    options.owned = owned;
    return Simulate(options, Content());
}

// std::getline yields no last field after a trailing comma, so that field is added by hand: "a,b,"
// gives "a", "b" and an empty one. Without it, a row ending in an empty column would look one
// field short of the header. An empty line gives no fields at all.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

TEST(Simulator, EachStrategyPlaysTheGameMinuteByMinute) {
    const SimResult idle = Play(SimStrategy::Idle, 0.5);
    const SimResult greedy = Play(SimStrategy::Greedy, 0.5);
    const SimResult tapper = Play(SimStrategy::Tapper, 0.5);
    for (const SimResult* result : {&idle, &greedy, &tapper}) {
        ASSERT_EQ(result->samples.size(), 31u);
        for (std::size_t i = 0; i < result->samples.size(); ++i) {
            const SimSample& sample = result->samples[i];
            EXPECT_EQ(sample.minute, static_cast<int>(i));
            EXPECT_TRUE(std::isfinite(sample.gold) && sample.gold >= 0.0);
            EXPECT_GE(sample.levels[0], 1);  // the starter is owned from the start
            if (i == 0) continue;
            const SimSample& before = result->samples[i - 1];
            EXPECT_GE(sample.totalGymLevel, before.totalGymLevel);
            EXPECT_GE(sample.battlesWon, before.battlesWon);
            // No strategy prestiges: levels only climb.
            for (std::size_t dino = 0; dino < kSimDinos; ++dino) EXPECT_GE(sample.levels[dino], before.levels[dino]);
        }
        EXPECT_EQ(result->unlockMinute[0], 0);
    }
    // After the tutorial idle never taps: no upgrade, no battle, every gold coin still in the stash, and
    // it only grows.
    EXPECT_EQ(idle.samples.back().totalGymLevel, idle.samples.front().totalGymLevel);
    EXPECT_EQ(idle.samples.back().battlesWon, idle.samples.front().battlesWon);
    for (std::size_t i = 1; i < idle.samples.size(); ++i) EXPECT_GE(idle.samples[i].gold, idle.samples[i - 1].gold);
    EXPECT_GT(idle.samples.back().gold, 0.0);
    // Every run begins where the tutorial leaves a player: the lesson's two battles won, the starter
    // prestiged once.
    for (const SimResult* result : {&idle, &greedy, &tapper}) {
        EXPECT_EQ(result->samples.front().battlesWon, 2);
        EXPECT_EQ(result->samples.front().prestiges[0], 1);
        EXPECT_GT(result->tutorialSeconds, 0.0);
    }
    // Greedy buys; the tapper also fights, presses charged abilities and wins fossils.
    // Greedy buys until an upgrade wants fossils it never fights for.
    EXPECT_TRUE(greedy.samples.back().totalGymLevel > greedy.samples.front().totalGymLevel ||
                greedy.samples.back().fossilBound);
    EXPECT_EQ(greedy.samples.back().battlesWon, 2);
    EXPECT_TRUE(greedy.fights.empty());
    EXPECT_GT(tapper.samples.back().battlesWon, 2);
    ASSERT_FALSE(tapper.fights.empty());
    int abilities = 0;
    for (const SimFight& fight : tapper.fights) abilities += fight.abilities;
    EXPECT_GT(abilities, 0);
    EXPECT_FALSE(tapper.purchases.empty());
    EXPECT_GT(tapper.samples.back().fossils + tapper.samples.back().totalGymLevel, 0.0);
}

TEST(Simulator, TheIdleCatchUpStaysWithinAPercentOfSteppingEveryFrame) {
    const SimResult caughtUp = Play(SimStrategy::Idle, 2.0);
    const SimResult stepped = Play(SimStrategy::Idle, 2.0, true);
    // Both play the same tutorial first, then only the stepped run runs frames.
    EXPECT_EQ(caughtUp.catchUps, 120);
    EXPECT_EQ(stepped.framesRun - caughtUp.framesRun, 2 * 216000);
    const SimSample& a = caughtUp.samples.back();
    const SimSample& b = stepped.samples.back();
    EXPECT_NEAR(a.gold, b.gold, 0.01 * b.gold);
    EXPECT_NEAR(a.levels[0], b.levels[0], 1);
    // Unlocks by minutes played come within a minute of each other.
    for (std::size_t dino = 0; dino < kSimDinos; ++dino) {
        SCOPED_TRACE(caughtUp.names[dino]);
        EXPECT_EQ(caughtUp.unlockMinute[dino] < 0, stepped.unlockMinute[dino] < 0);
        EXPECT_NEAR(caughtUp.unlockMinute[dino], stepped.unlockMinute[dino], 1);
    }
}

TEST(Simulator, TheCsvHasOneRowAMinuteAndTheChartIsAPortraitPng) {
    const test::ScratchDirectory scratch;
    const SimResult result = Play(SimStrategy::Greedy, 0.2, false, 3);
    ASSERT_EQ(result.error, "");
    EXPECT_GE(result.samples.front().levels[2], 1);  // --owned 3: the first three from the start
    ASSERT_EQ(WriteSimulationCsv(result, scratch.Path() / "run.csv"), "");
    std::istringstream lines(test::ReadFile(scratch.Path() / "run.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> header = Split(line);
    ASSERT_EQ(header.size(), 4 + kSimDinos + 1 + kSimDinos + 6 + kSimDinos + 4);
    EXPECT_EQ(header[0], "minute");
    EXPECT_EQ(header[1], "gold");
    EXPECT_EQ(header[3], "total_gym_level");
    EXPECT_EQ(header[4], "iguanodon_level");
    EXPECT_EQ(header[4 + kSimDinos], "battles_won");
    EXPECT_EQ(header[4 + 2 * kSimDinos], "ember_rex_unlock_minute");
    EXPECT_EQ(header[5 + 2 * kSimDinos], "cheapest_gold_price");
    EXPECT_EQ(header[11 + 2 * kSimDinos], "iguanodon_prestiges");
    EXPECT_EQ(header.back(), "fights_won");
    int rows = 0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = Split(line);
        ASSERT_EQ(fields.size(), header.size()) << line;
        EXPECT_EQ(fields[0], std::to_string(rows));
        EXPECT_EQ(fields[4 + kSimDinos + 1], "0");  // the starter: owned at minute 0
        ++rows;
    }
    EXPECT_EQ(rows, 13);

    const std::filesystem::path png = scratch.Path() / "run.png";
    ASSERT_EQ(DrawBalanceChart(result, "greedy, seed 1", png), "");
    SDL_Surface* image = IMG_Load(png.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);
    SDL_FreeSurface(image);
}

std::string PrintedTo(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string printed;
    char line[2048];
    while (std::fgets(line, sizeof line, file) != nullptr) printed += line;
    return printed;
}

// The chart's texts go through the game's layout check: a real run's chart is clean, and a name too
// long for its legend column runs into the next one and is found.
TEST(BalanceChartLayout, ARealRunsChartIsCleanAndALegendRunningIntoItsNeighbourIsFound) {
    const test::ScratchDirectory scratch;
    SimResult result = Play(SimStrategy::Tapper, 0.5);
    ASSERT_EQ(result.error, "");
    {
        ChartLayout layout{std::tmpfile(), {}, 0};
        ASSERT_NE(layout.out, nullptr);
        ASSERT_EQ(DrawBalanceChart(result, "tapper, seed 1", scratch.Path() / "clean.png", &layout), "");
        EXPECT_EQ(layout.findings, 0) << PrintedTo(layout.out);
        EXPECT_TRUE(layout.summary.starts_with("layout: 1 frames, ")) << layout.summary;
        EXPECT_TRUE(layout.summary.ends_with(" texts, 0 findings")) << layout.summary;
        // The titles, both headings, the axes and the legend's twenty texts at least.
        EXPECT_GT(std::stol(layout.summary.substr(std::string("layout: 1 frames, ").size())), 40);
        std::fclose(layout.out);
    }
    result.names[0] = "Iguanodon the Unbelievably Long-Named Champion of the Gym";
    ChartLayout layout{std::tmpfile(), {}, 0};
    ASSERT_NE(layout.out, nullptr);
    ASSERT_EQ(DrawBalanceChart(result, "tapper, seed 1", scratch.Path() / "crowded.png", &layout), "");
    const std::string printed = PrintedTo(layout.out);
    EXPECT_NE(printed.find("overlap chart.legend.entry \"Iguanodon the Unbelievably"), std::string::npos) << printed;
    EXPECT_GE(layout.findings, 1);
    EXPECT_TRUE(layout.summary.ends_with(" findings")) << layout.summary;
    std::fclose(layout.out);
}

// Unlocks crowd the chart's first minutes and may come at its very end: their badges never overlap
// and never leave the strip, and one with room stays over its own line.
TEST(BalanceChartBadges, SpreadApartWithinTheStripAndStayPutWhereThereIsRoom) {
    struct Case {
        const char* name;
        std::vector<float> centres;
    };
    const float left = 200.0f;
    const float right = 1000.0f;
    const std::vector<Case> cases = {
        {"all at the start", {200.0f, 200.0f, 201.0f, 203.0f, 210.0f, 212.0f}},
        {"all at the end", {1000.0f, 1000.0f, 1000.0f, 999.0f}},
        {"before the strip and past it", {150.0f, 1100.0f}},
        {"far apart", {300.0f, 600.0f, 900.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> spread = c.centres;
        SpreadBadges(spread, left, right);
        for (std::size_t i = 0; i < spread.size(); ++i) {
            EXPECT_GE(spread[i], left);
            EXPECT_LE(spread[i], right);
            if (i > 0) {
                EXPECT_GE(spread[i] - spread[i - 1], kBadgeSpacing - 1e-3f);
            }
        }
    }
    std::vector<float> apart = {300.0f, 600.0f, 900.0f};
    SpreadBadges(apart, left, right);
    EXPECT_EQ(apart, (std::vector<float>{300.0f, 600.0f, 900.0f}));
}

TEST(Simulator, EveryOptionIsRangeCheckedInOneLine) {
    const test::ScratchDirectory scratch;
    const std::string folder = scratch.Path().string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--strategy", "greedy", "--hours", "0"}, "--hours must be a number from 0.1 to 1000"},
        {{"--strategy", "greedy", "--hours", "1001"}, "--hours"},
        {{"--strategy", "greedy", "--hours", "nan"}, "--hours"},
        {{"--strategy", "greedy", "--hours", "2h"}, "--hours"},
        {{"--strategy", "lazy"}, "--strategy must be idle, greedy, tapper, prestiger or idler"},
        {{"--strategy", "tapper", "--taps-per-second", "-1"}, "--taps-per-second must be a number from 0 to 10"},
        {{"--strategy", "tapper", "--taps-per-second", "10.5"}, "--taps-per-second"},
        {{"--strategy", "prestiger", "--taps-per-second", "inf"}, "--taps-per-second"},
        {{"--strategy", "greedy", "--taps-per-second", "4"}, "--taps-per-second is for --strategy tapper or prestiger"},
        {{"--report", "--csv", folder + "/r.csv"}, "--report writes no --csv"},
        {{"--hours", "1"}, "--strategy"},
        {{"--strategy", "idle", "--seed", "-1"}, "--seed"},
        {{"--strategy", "idle", "--seed", "18446744073709551616"}, "--seed"},
        {{"--strategy", "idle", "--owned", "0"}, "--owned must be a whole number from 1 to 10"},
        {{"--strategy", "idle", "--owned", "11"}, "--owned"},
        {{"--strategy", "greedy", "--every-frame"}, "--every-frame is for --strategy idle"},
        {{"--strategy", "idle", "--csv", folder + "/none/run.csv"}, "--csv"},
        {{"--strategy", "idle", "--plot", folder}, "--plot"},
        {{"--strategy", "tapper", "--script-out", folder}, "--script-out"},
        {{"--strategy", "idle", "--csv", folder + "/a", "--plot", folder + "/a"}, "the same file"},
        {{"--strategy", "idle", "--speed", "2"}, "--speed"},
    };
    for (const Case& bad : cases) {
        std::vector<const char*> argv = {"tarvokan", "simulate"};
        for (const std::string& arg : bad.args) argv.push_back(arg.c_str());
        SCOPED_TRACE(bad.args.back());
        ::testing::internal::CaptureStderr();
        const CommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(bad.says), std::string::npos) << err;
    }
    const char* good[] = {"tarvokan", "simulate", "--hours", "0.5", "--strategy", "tapper", "--seed", "9", "--owned", "10",
                          "--taps-per-second", "0"};
    const CommandLine parsed = ParseCommandLine(12, good);
    ASSERT_TRUE(parsed.options && parsed.options->simulate);
    EXPECT_EQ(parsed.options->simulate->strategy, SimStrategy::Tapper);
    EXPECT_EQ(parsed.options->simulate->seed, 9u);
    EXPECT_EQ(parsed.options->simulate->owned, 10);
    EXPECT_DOUBLE_EQ(parsed.options->simulate->hours, 0.5);
    EXPECT_DOUBLE_EQ(parsed.options->simulate->tapsPerSecond, 0.0);
    EXPECT_FALSE(parsed.options->simulate->fromNewGame);
}

// The shipped content keeps its pacing: a few simulated hours of the standard players, measured as the
// balance report measures them, meet every target that span can show and the content meets today.
SimResult PlayPaced(SimStrategy strategy, double hours, double tapsPerSecond = 4.0, bool everyFrame = false) {
    SimulateOptions options;
    options.strategy = strategy;
    options.hours = hours;
    options.tapsPerSecond = tapsPerSecond;
    options.everyFrame = everyFrame;
    options.seed = 3;
    SimResult result = Simulate(options, Content());
    EXPECT_EQ(result.error, "");
    return result;
}

TEST(Pacing, FourHoursOfTheTapperAndThePrestigerKeepTheTargetsTheContentMeets) {
    const SimResult tapper = PlayPaced(SimStrategy::Tapper, 4.0);
    const SimResult prestiger = PlayPaced(SimStrategy::Prestiger, 4.0);
    const SimResult noTaps = PlayPaced(SimStrategy::Tapper, 4.0, 0.0);
    const SimResult caughtUp = PlayPaced(SimStrategy::Idle, 1.0);
    const SimResult stepped = PlayPaced(SimStrategy::Idle, 1.0, 4.0, true);
    PacingRuns runs;
    runs.tapper = &tapper;
    runs.prestiger = &prestiger;
    runs.noTaps = &noTaps;
    runs.idleCaughtUp = &caughtUp;
    runs.idleStepped = &stepped;
    const std::vector<PacingTarget> targets = MeasurePacing(runs, Content());

    // The rows the content is tuned to pass; the others are measured in bench/balance and their misses
    // explained where the tuning is written up.
    const std::vector<std::string> kept = {
        "tapper: 1 median wait between purchases, minutes 0-10",
        "tapper: 1 median wait between purchases, minutes 10-60",
        "tapper: 1 median wait between purchases, minutes 60-240",
        "tapper: 1 longest wait",
        "tapper: 1 minutes with gold over 10x",
        "tapper: 2 fossil upgrades a won fight pays",
        "tapper: 3 median fight",
        "tapper: 3 fights with an ability used",
        "tapper: 3 fight without taps",
        "tapper: 4 owned at minute 60",
        "tapper: 4 closest two unlocks",
        "tapper: 5 earliest first maximum of another dinosaur",
        "prestiger: 1 median wait between purchases, minutes 0-10",
        "prestiger: 1 median wait between purchases, minutes 10-60",
        "prestiger: 1 median wait between purchases, minutes 60-240",
        "prestiger: 1 longest wait",
        "prestiger: 1 minutes with gold over 10x",
        "prestiger: 3 median fight",
        "prestiger: 3 fights with an ability used",
        "prestiger: 4 owned at minute 60",
        "prestiger: 4 closest two unlocks",
        "4 first three unlocks",
        "5 prestiger's income over the tapper's",
        "6 idle caught up against stepped every frame",
        "7 tutorial steps in order",
        "7 longest tutorial step",
        "7 wait for the starter's third level in the menu lesson",
    };
    for (const std::string& prefix : kept) {
        bool found = false;
        for (const PacingTarget& target : targets) {
            if (target.name.rfind(prefix, 0) != 0) continue;
            found = true;
            EXPECT_TRUE(target.pass) << target.name << ": " << target.value;
        }
        EXPECT_TRUE(found) << prefix;
    }
}

}  // namespace
}  // namespace tarvokan::app
