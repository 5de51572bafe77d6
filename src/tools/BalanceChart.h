#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "tools/Simulator.h"

namespace tarvokan::app {

// Draws a simulation as a portrait chart with the game's own painter and fonts: gold on a log scale
// above, the total gym level below, each dinosaur's unlock as a numbered marker through both and a
// legend naming them. Returns an error line, or empty once the PNG is written.
// With a layout check: the chart's texts are judged as the game's are (clipped outside their panel or the
// image, crossing each other, too little contrast against what is behind them); findings go to `out` as
// they are found, the summary line and their count come back.
struct ChartLayout {
    std::FILE* out = nullptr;
    std::string summary;
    int findings = 0;
};
std::string DrawBalanceChart(const SimResult& result, const std::string& title, const std::filesystem::path& file,
                             ChartLayout* layout = nullptr);

// Badge centres in canvas units along the chart's strip, in rising order: each stays at its own place
// where there is room, else moves along just far enough to clear its neighbour, and all stay between
// `left` and `right` (when they fit there at all).
void SpreadBadges(std::span<float> centres, float left, float right);
// Least distance between two badge centres.
inline constexpr float kBadgeSpacing = 46.0f;

}  // namespace tarvokan::app
