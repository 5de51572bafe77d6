#include "content/EnemyContent.h"

#include <fstream>
#include <sstream>

#include "content/DinoContent.h"

namespace tarvokan {

std::variant<EnemyContent, ContentError> ParseEnemyContent(std::string_view jsonText, const std::string& fileNameForErrors) {
    auto records = ParseDinoRecords(jsonText, fileNameForErrors, "enemies", EnemyContent::kMinEnemies);
    if (auto* error = std::get_if<ContentError>(&records)) return std::move(*error);
    EnemyContent content;
    content.enemies = std::get<std::vector<DinoInfo>>(std::move(records));
    return content;
}

std::variant<EnemyContent, ContentError> LoadEnemyContent(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return ContentError{fileName + ": is a directory, not a file"};
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return ContentError{fileName + ": cannot be opened (missing or unreadable)"};
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) return ContentError{fileName + ": cannot be read"};
    return ParseEnemyContent(text.str(), fileName);
}

}  // namespace tarvokan
