#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan {

// One special ability of a dinosaur kind, authored and read-only.
struct AbilityInfo {
    // The button icon: a shape the front end draws.
    engine::Shape sprite = engine::Shape::Star;
    // Multiplier of the special stat.
    float scalingValue = 1.0f;
    // 0-based dinosaur level from which the ability is usable ("Lvl " + unlockLevel + 1 while locked).
    int unlockLevel = 0;
    float energyRequired = 0.0f;  // battle energy one use costs
    engine::Color backgroundColor{};
    engine::Color borderColor{};
    // Pooled effect item names; empty means none.
    std::string abilityUseParticle;
    std::string abilityHitParticle;
    // A sound group carried with the ability; nothing plays it.
    std::string abilitySoundName;
};

}  // namespace tarvokan
