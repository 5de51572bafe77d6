#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan {

struct DinoInfo;

// The lower half of the egg screen while the egg is tapped open: its rarity, a hint of the name of
// who is inside (its letters show as the shell weakens) and the taps given of the taps it takes, with
// a bar. It gives way to the hatched dinosaur's panel.
struct EggProgressUI {
    static constexpr int kRarities = 4;

    engine::Widget* panel = nullptr;
    engine::Text* rarityTMP = nullptr;
    engine::Text* nameHintTMP = nullptr;
    engine::Text* tapsTMP = nullptr;
    engine::Image* tapsFill = nullptr;  // filled horizontally by the share of taps given
    std::array<engine::Color, kRarities> rarityTextColours{};
    std::array<engine::Color, kRarities> rarityFillColours{};

    // A new egg: its rarity and name, none of the taps given yet.
    void Show(const DinoInfo& info, float eggHP, float eggHealthMax);
    // After a tap: the hit points left.
    void Refresh(float eggHP, float eggHealthMax);
    void Hide();

    // The taps an egg of these hit points takes: it breaks once they fall below zero.
    static int TapsToHatch(float eggHealthMax);
    // The name with only its first `shown` letters (spaces always), the rest as "?".
    static void WriteHint(const std::string& name, int shown, std::string& out);

private:
    std::string name_;
};

}  // namespace tarvokan
