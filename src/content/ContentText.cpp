/*
 * Reads a content file whole and supplies the text helpers the parsers share: quoting, flattening
 * a message to one line and reading a "#rrggbb" colour. Failures come back as a ContentError or an
 * empty optional.
 */
#include "content/ContentText.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace tarvokan {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::variant<std::string, ContentError> ReadContentFile(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    std::error_code ignored;
    // Asked before opening, since some platforms open a directory as a stream. A failed query
    // counts as not a directory, and the open below then decides.
    if (std::filesystem::is_directory(file, ignored)) return ContentError{fileName + ": is a directory, not a file"};
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return ContentError{fileName + ": cannot be opened (missing or unreadable)"};
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) return ContentError{fileName + ": cannot be read"};
    return text.str();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

std::optional<engine::Color> ColorFromHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) return std::nullopt;
        // Moves the earlier digits up one hex place: "#1a0000" gives 1, then 1 * 16 + 10 = 26.
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return engine::Color::FromHex(rgb);
}

}  // namespace tarvokan
