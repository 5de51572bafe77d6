#pragma once

#include <filesystem>
#include <variant>
#include <vector>

#include "content/AdContent.h"
#include "content/DialogueContent.h"
#include "content/DinoContent.h"
#include "content/EnemyContent.h"
#include "content/GymContent.h"
#include "content/MusicContent.h"
#include "content/ParticleContent.h"
#include "engine/SoundBank.h"

namespace tarvokan {

// Everything the game reads from assets/content, validated before the scene is built.
struct GameContent {
    GymContent gyms;
    DinoContent dinosaurs;
    EnemyContent enemies;
    DialogueContent dialogues;
    AdContent ads;
    MusicContent music;
    ParticleContent particles;
    // The effects, from code (content/SoundEffects.cpp), not from a file.
    engine::SoundBank sounds;
};

// Loads assetDirectory/content/*.json; the first problem found stops the load.
std::variant<GameContent, ContentError> LoadGameContent(const std::filesystem::path& assetDirectory);
// Every file LoadGameContent reads from `assetDirectory`.
std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& assetDirectory);

// Where the assets are: `overridden` (TARVOKAN_ASSETS) when set and not empty, else those installed
// beside `executable` (<prefix>/share/tarvokan for <prefix>/bin/tarvokan), else the source tree's.
std::filesystem::path FindAssetDirectory(const char* overridden, const std::filesystem::path& executable);

// FindAssetDirectory for the environment and the running program.
std::filesystem::path DefaultAssetDirectory();

}  // namespace tarvokan
