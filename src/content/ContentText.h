#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "content/GymContent.h"
#include "engine/Color.h"

namespace tarvokan {

// The pieces every content file shares: reading the file and writing a one-line error.

// The whole file as text, or "<file>: is a directory / cannot be opened / cannot be read".
std::variant<std::string, ContentError> ReadContentFile(const std::filesystem::path& file);
std::string Quoted(std::string_view text);
// Errors are one line: line breaks in a message (a JSON parser's) become spaces.
std::string OneLine(std::string text);
// "#rrggbb" only.
std::optional<engine::Color> ColorFromHex(std::string_view text);

}  // namespace tarvokan
