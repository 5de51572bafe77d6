/*
 * Makes raw bytes fit a one-line message: Printable escapes control bytes, and QuotedShort cuts
 * before escaping, so its limit counts input bytes.
 */
#include "core/ShownText.h"

#include <cstdio>

namespace tarvokan {

std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Through a signed char, bytes from 0x80 up would be negative and be escaped as control
        // bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string QuotedShort(std::string_view text, std::size_t shownBytes) {
    if (text.size() > shownBytes) return "\"" + Printable(text.substr(0, shownBytes)) + "...\"";
    return "\"" + Printable(text) + "\"";
}

}  // namespace tarvokan
