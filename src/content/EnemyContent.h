#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/GymContent.h"
#include "dinosaurs/DinoInfo.h"

namespace tarvokan {

// The opponents standing in the battle area, in battle order: entries 0 and 1 fight the first two battles.
struct EnemyContent {
    // At least one opponent per roster kind, so the campaign order can pick a different one for each.
    static constexpr std::size_t kMinEnemies = 10;

    std::vector<DinoInfo> enemies;
};

std::variant<EnemyContent, ContentError> LoadEnemyContent(const std::filesystem::path& file);
std::variant<EnemyContent, ContentError> ParseEnemyContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
