#pragma once

#include <string>

#include "content/GameContent.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "economy/ResourceManager.h"
#include "engine/UtcTime.h"
#include "harness/TestGame.h"

namespace tarvokan::testing {

// Gym values of (health, attack, special, income) at level 0 that grow in proportion to the level
// (value = (level + 1) x base), so stats are plain products of these and the factors.
inline void SetFlatGymValues(GameContent& content, int health, int attack, int special, int income) {
    const int values[4] = {health, attack, special, income};
    for (int i = 0; i < 4; ++i) {
        content.gyms.gyms[static_cast<std::size_t>(i)].baseGymStat = values[i];
        content.gyms.gyms[static_cast<std::size_t>(i)].statScalingValue = 0.0f;
    }
}

// Makes roster entry `index` of the shipped roster a plain rarity-1 dinosaur with factors 1.
inline void SetPlainKind(GameContent& content, std::size_t index, int rarity = 1) {
    DinoInfo& info = content.dinosaurs.dinosaurs[index];
    info.dinoRarity = rarity;
    info.baseStatScaling = StatScaling(1.0f, 1.0f, 1.0f, 1.0f);
}

// Writes the saved keys of an owned dinosaur.
inline void StoreOwned(engine::SaveStore& store, DinoType type, int level, double xp = 0.0, int prestiges = 0,
                       double missingHealth = 0.0) {
    const std::string prefix(DinoTypeName(type));
    store.SetBool(prefix + "isUnlocked", true);
    store.SetInt(prefix + "currentLevel", level);
    store.SetDouble(prefix + "currentXP", xp);
    store.SetInt(prefix + "numPrestiges", prestiges);
    store.SetDouble(prefix + "missingHealth", missingHealth);
}

// The start of the time-away tests; a save is dated back from it.
inline const engine::UtcTime kAwayStart = *engine::ParseIso8601("2026-12-23T10:00:00.000Z");

// A game that starts at kAwayStart from a save written `secondsAway` before it, holding `gold`:
// flat gyms (10, 5, 5, 1), so one experience and three health per five-second tick. Whoever
// derives from it stores the dinosaurs owned.
struct AwayStartGame {
    AwayStartGame(double secondsAway, double gold) {
        SetFlatGymValues(game.content, 10, 5, 5, 1);
        game.store.SetDouble("goldStash", gold);
        game.store.SetDateTime("savedDateTime", engine::AddSeconds(kAwayStart, -secondsAway));
    }
    double gold() { return game.scene().resourceManager->goldStash; }

    harness::TestGame game{kAwayStart};
};

inline Dinosaur& Roster(harness::TestGame& game, std::size_t index) {
    return *game.scene().dinoManager->availableDinosaurs.at(index);
}

// Where the egg of an open egg scene stands; any point would do, every tap on the screen is a hit.
inline constexpr glm::vec2 kEggPoint{540.0f, 900.0f};

// Taps the open egg until it hatches, waits for the dinosaur and its panel, and continues to the gym.
inline void HatchOpenEgg(harness::TestGame& game) {
    for (int tap = 0; tap < 11; ++tap) game.TapAt(kEggPoint);
    // The dinosaur appears 2.75 s after the hatch, with its panel.
    game.RunSeconds(3.0f);
    game.Tap("eggHatching.continueButton");
    game.RunFrame();
}

}  // namespace tarvokan::testing
