/*
 * Turns an egg's hit points into its progress display. Show stores the name, sets the rarity's
 * look and ends in Refresh, which derives taps, hint and bar afresh from the hit points passed in.
 * Show must come first, since the hint uses the stored name; null widgets are skipped.
 */
#include "dinosaurs/EggProgressUI.h"

#include <algorithm>
#include <cmath>

#include "dinosaurs/DinoInfo.h"

namespace tarvokan {

namespace {

constexpr const char* kRarityNames[EggProgressUI::kRarities] = {"COMMON EGG", "RARE EGG", "EPIC EGG", "LEGENDARY EGG"};

}  // namespace

int EggProgressUI::TapsToHatch(float eggHealthMax) {
    // The extra tap takes hit points from 0 to below it: 10 gives 11.
    return std::max(1, static_cast<int>(std::floor(eggHealthMax)) + 1);
}

void EggProgressUI::WriteHint(const std::string& name, int shown, std::string& out) {
    out.clear();
    int letters = 0;
    for (const char c : name) {
        if (c == ' ') {
            out.push_back(' ');
        } else {
            // Spaces don't count towards `shown`, matching the letter count in Refresh.
            out.push_back(letters < shown ? c : '?');
            ++letters;
        }
    }
}

void EggProgressUI::Show(const DinoInfo& info, float eggHP, float eggHealthMax) {
    name_ = info.dinoName;
    // Out-of-range rarities take the nearest end, keeping all three lookups in bounds.
    const std::size_t rarity = static_cast<std::size_t>(std::clamp(info.dinoRarity, 0, kRarities - 1));
    if (rarityTMP != nullptr) {
        rarityTMP->SetText(kRarityNames[rarity]);
        rarityTMP->color = rarityTextColours[rarity];
    }
    if (tapsFill != nullptr) tapsFill->color = rarityFillColours[rarity];
    if (panel != nullptr) panel->SetActive(true);
    Refresh(eggHP, eggHealthMax);
}

void EggProgressUI::Refresh(float eggHP, float eggHealthMax) {
    const int total = TapsToHatch(eggHealthMax);
    const int given = std::clamp(static_cast<int>(std::lround(eggHealthMax - eggHP)), 0, total);
    const float share = static_cast<float>(given) / static_cast<float>(total);
    if (nameHintTMP != nullptr) {
        int letters = 0;
        // With 4 letters and 11 taps, 5 given shows 1 + 15 / 10 = 2.
        for (const char c : name_) letters += c == ' ' ? 0 : 1;
        // The first letter from the start; all of them on the last tap before it breaks.
        const int shown = std::min(letters, 1 + (letters - 1) * given / std::max(1, total - 1));
        WriteHint(name_, shown, nameHintTMP->text);
    }
    if (tapsTMP != nullptr) tapsTMP->SetText(std::to_string(given) + " / " + std::to_string(total) + " taps");
    if (tapsFill != nullptr) tapsFill->fillAmount = share;
}

void EggProgressUI::Hide() {
    if (panel != nullptr) panel->SetActive(false);
}

}  // namespace tarvokan
