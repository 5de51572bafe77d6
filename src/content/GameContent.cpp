#include "content/GameContent.h"

#include <cstdlib>

namespace tarvokan {

std::variant<GameContent, ContentError> LoadGameContent(const std::filesystem::path& assetDirectory) {
    auto gyms = LoadGymContent(assetDirectory / "content" / "gyms.json");
    if (auto* error = std::get_if<ContentError>(&gyms)) return std::move(*error);
    auto dinosaurs = LoadDinoContent(assetDirectory / "content" / "dinosaurs.json");
    if (auto* error = std::get_if<ContentError>(&dinosaurs)) return std::move(*error);
    auto enemies = LoadEnemyContent(assetDirectory / "content" / "enemies.json");
    if (auto* error = std::get_if<ContentError>(&enemies)) return std::move(*error);
    auto dialogues = LoadDialogueContent(assetDirectory / "content" / "dialogues.json");
    if (auto* error = std::get_if<ContentError>(&dialogues)) return std::move(*error);
    GameContent content;
    content.gyms = std::get<GymContent>(std::move(gyms));
    content.dinosaurs = std::get<DinoContent>(std::move(dinosaurs));
    content.enemies = std::get<EnemyContent>(std::move(enemies));
    content.dialogues = std::get<DialogueContent>(std::move(dialogues));
    return content;
}

std::filesystem::path DefaultAssetDirectory() {
    const char* overridden = std::getenv("TARVOKAN_ASSETS");
    if (overridden != nullptr && *overridden != '\0') return overridden;
    return TARVOKAN_ASSET_DIR;
}

}  // namespace tarvokan
