/*
 * Turns a content file into text or an error, and supplies the small string helpers for wording
 * messages and reading colours.
 */
#include "content/ContentText.h"

#include <cstdint>

#include "engine/InputFile.h"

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
    engine::InputText text = engine::ReadInputFile(file, engine::InputRule{kMaxContentFileBytes});
    if (!text.text) return ContentError{file.string() + ": " + text.why};
    return std::move(*text.text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string OneLine(std::string text) {
    for (char& c : text) {
        // Each break character is replaced on its own, so "\r\n" leaves two spaces and the length
        // stays the same.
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
        // Moves the digits so far up one hex place: "#ff8000" gives 15, 255, 4088, 65408, 1046528,
        // then 16744448. Six digits fill 24 bits, so this cannot overflow.
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return engine::Color::FromHex(rgb);
}

}  // namespace tarvokan
