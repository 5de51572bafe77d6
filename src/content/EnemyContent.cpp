/*
 * Wraps the dinosaur record parser for the "enemies" array, turning its result into an
 * EnemyContent or passing its error through unchanged.
 */
#include "content/EnemyContent.h"

#include "content/ContentText.h"
#include "content/DinoContent.h"

namespace tarvokan {

std::variant<EnemyContent, ContentError> ParseEnemyContent(std::string_view jsonText,
                                                           const std::string& fileNameForErrors) {
    auto records = ParseDinoRecords(jsonText, fileNameForErrors, "enemies", EnemyContent::kMinEnemies);
    // This test comes first because std::get below throws when the variant holds the error.
    if (auto* error = std::get_if<ContentError>(&records)) return std::move(*error);
    EnemyContent content;
    content.enemies = std::get<std::vector<DinoInfo>>(std::move(records));
    return content;
}

std::variant<EnemyContent, ContentError> LoadEnemyContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseEnemyContent);
}

}  // namespace tarvokan
