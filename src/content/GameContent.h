#pragma once

#include <filesystem>
#include <variant>

#include "content/DialogueContent.h"
#include "content/DinoContent.h"
#include "content/EnemyContent.h"
#include "content/GymContent.h"

namespace tarvokan {

// Everything the game reads from assets/content, validated before the scene is built.
struct GameContent {
    GymContent gyms;
    DinoContent dinosaurs;
    EnemyContent enemies;
    DialogueContent dialogues;
};

// Loads assetDirectory/content/*.json; the first problem found stops the load.
std::variant<GameContent, ContentError> LoadGameContent(const std::filesystem::path& assetDirectory);

// The environment variable TARVOKAN_ASSETS when set and not empty, else the assets of the source tree.
std::filesystem::path DefaultAssetDirectory();

}  // namespace tarvokan
