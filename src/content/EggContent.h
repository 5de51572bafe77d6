#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

namespace tarvokan {

// The egg scene's authored values, shared by every egg.
struct EggContent {
    // Crack set 0 is the glowing crack lines, crack set 1 the spots on the shell.
    static constexpr std::size_t kCrackSets = 2;
    static constexpr std::size_t kCrackVisuals = 3;
    static constexpr std::size_t kRarities = 4;

    // Per rarity, one colour per crack set.
    struct RarityColours {
        std::array<engine::Color, kCrackSets> colours{};
    };
    // One crack visual: a zigzag through points on the shell, measured from the egg's centre in
    // fractions of its width and height, y down.
    struct Crack {
        std::vector<glm::vec2> points;
    };

    float eggHealthMax = 10.0f;  // the egg's hit points: one off each tap
    float glowIntensityMax = 23.0f;  // the crack glow of the first crack
    float glowIntensityMin = 4.0f;  // the crack glow of the last crack
    float shakeMultiplier = 1.0f;  // degrees of the egg's wobble per unit of its shake
    std::array<RarityColours, kRarities> rarityColours{};
    std::array<Crack, kCrackVisuals> crackObjects{};
};

}  // namespace tarvokan
