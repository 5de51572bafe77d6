#pragma once

#include <string_view>

namespace tarvokan {

// Saved by its integer value under "activeTutorialStep".
enum class TutorialStep {
    Welcome = 0,
    ExplainGym = 1,
    UpgradeGym = 2,
    LevelUp = 3,
    DinoMenu = 4,
    UnlockEggs = 5,
    StartBattle = 6,
    HowToBattle = 7,
    EarnFossils = 8,
    UseEnergy = 9,
    Prestige = 10,
    Goodbye = 11,
    Finished = 12,
};

constexpr int kTutorialStepCount = 13;

}  // namespace tarvokan
