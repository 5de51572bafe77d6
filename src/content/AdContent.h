#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/GymContent.h"
#include "dinosaurs/DinoType.h"

namespace tarvokan {

// One house interstitial: a headline, the tip or feature of the game it tells, and the dinosaur shown
// with it, whose rarity colours the card.
struct AdCardInfo {
    std::string title;  // 1 to AdContent::kMaxTitleCharacters characters
    std::string tip;    // 1 to AdContent::kMaxTipCharacters characters
    DinoType dinoType = DinoType::Brachiosaurus;
};

// The house interstitials, shown in this order round and round.
struct AdContent {
    static constexpr std::size_t kMinCards = 3;
    // Characters (code points) that fit the card: the title on one line, the tip on four.
    static constexpr std::size_t kMaxTitleCharacters = 24;
    static constexpr std::size_t kMaxTipCharacters = 100;

    std::vector<AdCardInfo> cards;
};

std::variant<AdContent, ContentError> LoadAdContent(const std::filesystem::path& file);
std::variant<AdContent, ContentError> ParseAdContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
