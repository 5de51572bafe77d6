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

// The state of a simulated game at the end of one simulated minute.
struct SimSample {
    int minute = 0;
    double gold = 0.0;
    double fossils = 0.0;
    int totalGymLevel = 0;
    // Each roster dinosaur's level as shown (first level 1), 0 while it is not owned.
    std::array<int, kSimDinos> levels{};
    int battlesWon = 0;
};

struct SimResult {
    std::vector<SimSample> samples;
    // Per roster dinosaur: the minute its egg's condition was met (or it was owned from the start,
    // minute 0); -1 for never.
    std::array<int, kSimDinos> unlockMinute{};
    std::array<std::string, kSimDinos> names;
    std::array<int, kSimDinos> rarities{};
    long framesRun = 0;
    // Times the game was quit and started again to catch a stretch up as time away.
    int catchUps = 0;
};

// Plays the game headless with the strategy, one sample per simulated minute. Never touches a file.
SimResult Simulate(const SimulateOptions& options, const GameContent& content);

// "minute,gold,fossils,total_gym_level,<dino>_level...,battles_won,<dino>_unlock_minute..."; the unlock
// columns are empty until the unlock. Returns an error line, or empty.
std::string WriteSimulationCsv(const SimResult& result, const std::filesystem::path& file);

// `tarvokan simulate`: loads the content, simulates, writes what was asked, prints a summary line.
// Returns the exit status.
int RunSimulateCommand(const SimulateOptions& options);

}  // namespace tarvokan::app
