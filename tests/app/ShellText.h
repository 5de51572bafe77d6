#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvokan::test {

// The text in single quotes for /bin/sh, each quote inside written as '\''.
inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The whole file, or nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tarvokan::test
