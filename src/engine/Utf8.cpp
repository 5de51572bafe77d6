/*
 * Decodes UTF-8 one character at a time and counts characters by running that same decoder, so
 * both agree on broken text.
 */
#include "engine/Utf8.h"

namespace tarvokan::engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    // The lead byte's high bits give the number of continuation bytes, each adding six bits: C3 A9
    // starts as 3 and ends as E9.
    if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        value = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        value = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return U'?';
    }
    for (int i = 0; i < extra; ++i) {
        if (index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xc0) != 0x80) return U'?';
        value = (value << 6) | (static_cast<unsigned char>(text[index++]) & 0x3f);
    }
    return value;
}

std::size_t CountUtf8Characters(std::string_view text) {
    std::size_t count = 0;
    std::size_t index = 0;
    // Ends even on broken input, as each call moves the index at least one byte.
    while (index < text.size()) {
        DecodeUtf8(text, index);
        ++count;
    }
    return count;
}

}  // namespace tarvokan::engine
