#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/EggContent.h"
#include "content/GymContent.h"
#include "dinosaurs/DinoInfo.h"
#include "engine/Color.h"

namespace tarvokan {

// A rarity's card colours in the menu and the egg scene.
struct RarityColours {
    engine::Color background{};
    engine::Color glow{};
};

// How a new game begins; the egg and tutorial switch these off once they exist.
struct StartupSwitches {
    // A new game owns the first dinosaur at once instead of opening its egg.
    bool isSkippingEgg = false;
    // The tutorial never runs and counts as complete.
    bool skipTutorial = false;
    // The number keys 1 to 9 hand out eggs.
    bool allowEggCheat = false;
};

// The ten dinosaur kinds in roster (menu) order, their rarity colours and the info screen's mood lines.
struct DinoContent {
    static constexpr std::size_t kRosterSize = 10;
    static constexpr int kMaxRarity = 3;

    std::vector<DinoInfo> dinosaurs;
    std::array<RarityColours, kMaxRarity + 1> rarityColours{};
    std::vector<std::string> moods;
    StartupSwitches startup;
    EggContent egg;
};

// Reads the array under listKey as dinosaur records, each checked as a roster entry is (one per type);
// other files of dinosaurs (the battle area's enemies) share the roster's record format this way.
std::variant<std::vector<DinoInfo>, ContentError> ParseDinoRecords(std::string_view jsonText,
                                                                   const std::string& fileNameForErrors,
                                                                   std::string_view listKey, std::size_t minCount);

std::variant<DinoContent, ContentError> LoadDinoContent(const std::filesystem::path& file);
std::variant<DinoContent, ContentError> ParseDinoContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
