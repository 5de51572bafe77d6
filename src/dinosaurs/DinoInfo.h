#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "dinosaurs/AbilityInfo.h"
#include "dinosaurs/AnimationSettings.h"
#include "dinosaurs/DinoFigure.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/StatScaling.h"
#include "dinosaurs/UnlockType.h"
#include "engine/Color.h"

namespace tarvokan {

// The menu portrait: the figure's colours on the card.
struct DinoPortrait {
    engine::Color primary{};
    engine::Color secondary{};
};

// The egg shown in the menu while the dinosaur is locked.
struct EggLook {
    engine::Color shell{};
    engine::Color spots{};
};

// The authored definition of one dinosaur kind, shared by reference and never written by the game.
struct DinoInfo {
    std::string dinoName;
    DinoPortrait dinoSprite;
    DinoType dinoType = DinoType::Brachiosaurus;
    StatScaling baseStatScaling;
    AnimationSettings animationSettings;
    int dinoRarity = 0;  // 0..DinoContent::kMaxRarity: the egg, the portrait's colour, the experience factor
    float attackDelay = 1.0f;  // seconds between its attacks in battle
    std::vector<AbilityInfo> abilities;
    glm::vec3 posOffset{0.0f};  // world units: the model's place in the arena from its spawn point
    glm::vec3 rotOffset{0.0f};  // degrees: the model's angles in the arena
    float battleScale = 1.0f;  // of the model in the arena
    std::string basicAttackParticle;
    std::string basicAttackSoundGroup;
    UnlockType unlockType = UnlockType::GymLevel;
    int unlockValue = 1;  // what unlockType counts up to before its egg is ready
    EggLook eggSprite;
    // How the kind stands in the gym.
    DinoFigure figure;
};

}  // namespace tarvokan
