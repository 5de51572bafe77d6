#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "content/GymContent.h"

namespace tarvokan::fuzz {

// A content file is hand-edited JSON: any bytes either load or stop the game with one line that names
// the file first.
template <class Content>
int FeedContent(const std::uint8_t* data, std::size_t size,
                std::variant<Content, ContentError> (*parse)(std::string_view, const std::string&)) {
    static const std::string kFile = "fuzz.json";
    const std::variant<Content, ContentError> loaded =
        parse(std::string_view(reinterpret_cast<const char*>(data), size), kFile);
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        if (error->message.rfind(kFile + ": ", 0) != 0 || error->message.find('\n') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}

}  // namespace tarvokan::fuzz
