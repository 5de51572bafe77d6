#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "content/GymContent.h"
#include "engine/Color.h"

namespace tarvokan {

// The pieces every content file shares: reading the file and writing a one-line error.

// Authored content runs to tens of kilobytes a file; far past that it is a mistake (or /dev/zero).
inline constexpr std::uintmax_t kMaxContentFileBytes = 4u * 1024 * 1024;
// The whole file as text, or "<file>: is a directory, not a file / is not a regular file / is larger
// than 4194304 bytes / cannot be opened: ...".
std::variant<std::string, ContentError> ReadContentFile(const std::filesystem::path& file);
// Reads the file and hands its text to `parse`, which names the file in any error it finds.
template <class Content>
std::variant<Content, ContentError> LoadContentFile(
    const std::filesystem::path& file,
    std::variant<Content, ContentError> (*parse)(std::string_view jsonText, const std::string& fileNameForErrors)) {
    auto text = ReadContentFile(file);
    if (auto* error = std::get_if<ContentError>(&text)) return std::move(*error);
    return parse(std::get<std::string>(text), file.string());
}

std::string Quoted(std::string_view text);
// Errors are one line: line breaks in a message (a JSON parser's) become spaces.
std::string OneLine(std::string text);
// "#rrggbb" only.
std::optional<engine::Color> ColorFromHex(std::string_view text);

}  // namespace tarvokan
