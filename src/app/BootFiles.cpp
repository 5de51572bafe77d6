/*
 * Loads the game content and an optional script, reporting a failure through Say and returning an
 * empty optional, so callers need only test the result.
 */
#include "app/BootFiles.h"

#include <variant>

#include "app/Say.h"

namespace tarvokan::app {

std::optional<GameContent> LoadContent() {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        Say(error->message);
        return std::nullopt;
    }
    return std::move(std::get<GameContent>(loaded));
}

std::optional<Script> LoadScript(const Options& options, double dt) {
    // Having no script is not a failure: it yields an empty Script, never nullopt.
    if (options.script.empty()) return Script{};
    const ScriptText file = ReadScriptFile(options.script);
    if (!file.text) {
        Say(file.error);
        return std::nullopt;
    }
    ScriptParse parse = ParseScript(*file.text, dt);
    if (!parse.script) {
        Say(parse.error);
        return std::nullopt;
    }
    return std::move(parse.script);
}

}  // namespace tarvokan::app
