#pragma once

#include <string>
#include <vector>

#include "tools/Simulator.h"

namespace tarvokan::app {

// One pacing target of a run: what it asks, what the run gave, and whether that meets it.
struct PacingTarget {
    std::string name;
    std::string value;
    bool pass = false;
    // Shown for the reading of another row, not a target itself: never counts as missed.
    bool info = false;
};

// The runs the targets are measured on, all from the end of the tutorial with one seed.
struct PacingRuns {
    const SimResult* tapper = nullptr;     // at the taps a second asked for
    const SimResult* prestiger = nullptr;  // at the same pace
    const SimResult* idler = nullptr;
    const SimResult* noTaps = nullptr;  // the tapper at 0 taps a second
    // Idle for a while, caught up once a minute and stepped every frame.
    const SimResult* idleCaughtUp = nullptr;
    const SimResult* idleStepped = nullptr;
};

// Every target the runs can show, in the order of the balance brief; a target whose span the runs do
// not reach (a 2-hour run and the 12-hour unlock) is left out.
std::vector<PacingTarget> MeasurePacing(const PacingRuns& runs, const GameContent& content);

// Plays the runs for `options.seed` (options.hours long) and prints the table; the exit status is 0
// when every target passes, 1 otherwise.
int RunPacingReport(const SimulateOptions& options, const GameContent& content);

}  // namespace tarvokan::app
