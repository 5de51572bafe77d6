#include "engine/DebugLog.h"

#include <cstdio>

namespace tarvokan::engine {

void DebugLog::Write(std::string_view line) {
    // A long session must not grow without bound: keep the most recent lines.
    constexpr std::size_t kMaxLines = 4096;
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.emplace_back(line);
    if (echo_) std::fprintf(stderr, "tarvokan: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool DebugLog::Contains(std::string_view fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tarvokan::engine
