#pragma once

#include <filesystem>
#include <string>

#include "app/Simulator.h"

namespace tarvokan::app {

// Draws a simulation as a portrait chart with the game's own painter and fonts: gold on a log scale
// above, the total gym level below, each dinosaur's unlock as a numbered marker through both and a
// legend naming them. Returns an error line, or empty once the PNG is written.
std::string DrawBalanceChart(const SimResult& result, const std::string& title, const std::filesystem::path& file);

}  // namespace tarvokan::app
