/*
 * Builds the game's content from an asset directory and decides which directory that is.
 * DefaultAssetDirectory gathers the environment value and the program's path, and
 * FindAssetDirectory chooses between them and the source tree. LoadGameContent and ContentFiles
 * take such a directory and look in its "content" folder.
 */
#include "content/GameContent.h"

#include <cstdlib>

#include "content/SoundEffects.h"

namespace tarvokan {

// Each result is checked before the next file is opened, so with mistakes in both enemies.json and
// ads.json only the one in enemies.json is reported.
std::variant<GameContent, ContentError> LoadGameContent(const std::filesystem::path& assetDirectory) {
    auto gyms = LoadGymContent(assetDirectory / "content" / "gyms.json");
    if (auto* error = std::get_if<ContentError>(&gyms)) return std::move(*error);
    auto dinosaurs = LoadDinoContent(assetDirectory / "content" / "dinosaurs.json");
    if (auto* error = std::get_if<ContentError>(&dinosaurs)) return std::move(*error);
    auto enemies = LoadEnemyContent(assetDirectory / "content" / "enemies.json");
    if (auto* error = std::get_if<ContentError>(&enemies)) return std::move(*error);
    auto dialogues = LoadDialogueContent(assetDirectory / "content" / "dialogues.json");
    if (auto* error = std::get_if<ContentError>(&dialogues)) return std::move(*error);
    auto ads = LoadAdContent(assetDirectory / "content" / "ads.json");
    if (auto* error = std::get_if<ContentError>(&ads)) return std::move(*error);
    auto music = LoadMusicContent(assetDirectory / "content" / "music.json");
    if (auto* error = std::get_if<ContentError>(&music)) return std::move(*error);
    auto particles = LoadParticleContent(assetDirectory / "content" / "particles.json");
    if (auto* error = std::get_if<ContentError>(&particles)) return std::move(*error);
    // Reached only when all seven loads succeeded, so each std::get finds its content and a caller
    // never receives a partly filled GameContent.
    GameContent content;
    content.gyms = std::get<GymContent>(std::move(gyms));
    content.dinosaurs = std::get<DinoContent>(std::move(dinosaurs));
    content.enemies = std::get<EnemyContent>(std::move(enemies));
    content.dialogues = std::get<DialogueContent>(std::move(dialogues));
    content.ads = std::get<AdContent>(std::move(ads));
    content.music = std::get<MusicContent>(std::move(music));
    content.particles = std::get<ParticleContent>(std::move(particles));
    content.sounds = BuildSoundEffects();
    return content;
}

std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& assetDirectory) {
    std::vector<std::filesystem::path> files;
    // Must name the same files as LoadGameContent; a file added there has to be added here too.
    // The sound effects have no entry because they are built in code.
    for (const char* name : {"gyms.json", "dinosaurs.json", "enemies.json", "dialogues.json", "ads.json", "music.json",
                             "particles.json"}) {
        files.push_back(assetDirectory / "content" / name);
    }
    return files;
}

std::filesystem::path FindAssetDirectory(const char* overridden, const std::filesystem::path& executable) {
    // The override is returned as given, with no check that it exists and no fallback to another
    // directory.
    if (overridden != nullptr && *overridden != '\0') return overridden;
    const std::filesystem::path sourceTree = TARVOKAN_ASSET_DIR;
    // Without a program path there is nothing to resolve the installed directory against.
    if (executable.empty()) return sourceTree;
    // An installed copy keeps its assets where the install put them beside it; a copy in the build
    // tree has none there and reads the source tree's.
    const std::filesystem::path installed =
        (executable.parent_path() / TARVOKAN_INSTALLED_ASSET_DIR).lexically_normal();
    // With an error_code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code ignored;
    if (std::filesystem::is_directory(installed, ignored)) return installed;
    if (std::filesystem::is_directory(sourceTree, ignored)) return sourceTree;
    // Neither is there: name the installed place, where a player's copy would have them.
    return installed;
}

std::filesystem::path DefaultAssetDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the empty path leads to the source tree, unless TARVOKAN_ASSETS
    // is set.
    return FindAssetDirectory(std::getenv("TARVOKAN_ASSETS"), error ? std::filesystem::path() : executable);
}

}  // namespace tarvokan
