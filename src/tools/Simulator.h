#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SimulateCommand.h"
#include "content/DinoContent.h"
#include "content/GameContent.h"

namespace tarvokan::app {

inline constexpr std::size_t kSimDinos = DinoContent::kRosterSize;

// What the hands did in one simulated minute.
struct SimMinute {
    double goldSpent = 0.0;     // on upgrades
    double fossilsSpent = 0.0;  // on upgrades
    // Fights that ended: their number, summed length in seconds, abilities used, victories.
    int fights = 0;
    double fightSeconds = 0.0;
    int abilitiesUsed = 0;
    int fightsWon = 0;
};

// The state of a simulated game at the end of one simulated minute, and what happened in that minute.
struct SimSample {
    int minute = 0;
    double gold = 0.0;
    double fossils = 0.0;
    int totalGymLevel = 0;
    // Each roster dinosaur's level as shown (first level 1), 0 while it is not owned.
    std::array<int, kSimDinos> levels{};
    std::array<int, kSimDinos> prestiges{};
    int battlesWon = 0;
    // The upgrade with the lowest gold price, its two prices.
    double cheapestGold = 0.0;
    double cheapestFossils = 0.0;
    // Some upgrade is affordable in gold but not in fossils.
    bool fossilBound = false;
    double secondsSincePurchase = 0.0;  // since the last upgrade (or the start of the run)
    double income = 0.0;  // gold a fill of the bar pays now
    SimMinute activity;   // what the hands did this minute
};

struct SimFight {
    double endSeconds = 0.0;  // since the start of the run
    double seconds = 0.0;     // from the fight's start to its end
    int abilities = 0;
    bool won = false;
    double fossilsWon = 0.0;
    // The lowest fossil price among the gyms' next fossil-priced levels when the fight ended.
    double nextFossilPrice = 0.0;
};

struct SimResult {
    std::vector<SimSample> samples;
    // Per roster dinosaur: the minute its egg's condition was met (or it was owned from the start,
    // minute 0); -1 for never.
    std::array<int, kSimDinos> unlockMinute{};
    std::array<std::string, kSimDinos> names;
    std::array<int, kSimDinos> rarities{};
    // Seconds since the start of the run of each upgrade bought.
    std::vector<double> purchases;
    std::vector<SimFight> fights;
    // Per roster dinosaur, seconds since the start of the run: first owned, and its first maximum
    // level (the starter's after the lesson's prestige, level 20); -1 for never.
    std::array<double, kSimDinos> ownedSeconds{};
    std::array<double, kSimDinos> firstMaxSeconds{};
    long framesRun = 0;
    // Times the game was brought back after a stretch away instead of stepping every frame.
    int catchUps = 0;
    // The tutorial played before minute 0 (empty with --from-new-game): its length and the wait for
    // the starter's level of the dinosaur-menu lesson, seconds; each step's start, seconds from the egg.
    double tutorialSeconds = 0.0;
    double dinoMenuWait = 0.0;
    std::vector<std::pair<int, double>> tutorialSteps;
    // With --script-out: the hands' taps and drags of the game's first start, as script lines.
    std::vector<std::string> script;
    // Empty, or why the run could not be played (a tutorial that never ended).
    std::string error;
};

// Plays the game headless with the strategy, one sample per simulated minute. Never touches a file.
SimResult Simulate(const SimulateOptions& options, const GameContent& content);

// "minute,gold,fossils,total_gym_level,<dino>_level...,battles_won,<dino>_unlock_minute...", then the
// minute's prices, spending, purchase wait, prestiges and fights; the unlock columns are empty until
// the unlock. Returns an error line, or empty.
std::string WriteSimulationCsv(const SimResult& result, const std::filesystem::path& file);

// `tarvokan simulate`: loads the content, simulates, writes what was asked, prints a summary line (or
// the pacing report). Returns the exit status.
int RunSimulateCommand(const SimulateOptions& options);

}  // namespace tarvokan::app
