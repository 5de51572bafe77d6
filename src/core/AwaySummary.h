#pragma once

#include <vector>

#include "dinosaurs/DinoType.h"

namespace tarvokan {

// What one dinosaur's offline production gave it at this start, as that code applied it.
struct AwayDinoGain {
    DinoType dinoType = DinoType::Brachiosaurus;
    int levelBefore = 0;  // counted from 0, as the save holds it
    int levelAfter = 0;  // counted from 0, as levelBefore
    double experienceGained = 0.0;  // experience credited, including what the level-ups used up
    double goldEarned = 0.0;        // gold that reached the stash (after its cap)
    double healthRecovered = 0.0;   // missing health healed while away
};

// What the start-up's offline production gave, filled by the code that gives it (the roster and each
// dinosaur) and read by the away card, so the card never computes anything a second time. Reset at each
// start; empty when the start applied no offline production (a first start, or during the tutorial).
struct AwaySummary {
    double secondsAway = 0.0;             // wall seconds since the last save; negative when the clock went back
    double ticks = 0.0;                   // bar fills the production counted (never negative)
    std::vector<AwayDinoGain> dinosaurs;  // the owned dinosaurs, in roster order

    double TotalGold() const;
    double TotalHealthRecovered() const;
    // Whether anything at all was given: a gold coin, a point of experience or of health.
    bool HasGains() const;
    void Clear();
};

}  // namespace tarvokan
