/*
 * Keeps the latest lines in a ring of preallocated strings, overwriting the oldest when full, and
 * optionally echoes each to stderr.
 */
#include "engine/DebugLog.h"

#include <cstdio>

namespace tarvokan::engine {

DebugLog::DebugLog(bool echoToStderr) : ring_(kKeptLines), echo_(echoToStderr) {
    for (std::string& slot : ring_) slot.reserve(kLineCapacity);
}

void DebugLog::Write(std::string_view line) {
    // Assigning into the slot reuses its storage, so a line within its capacity allocates nothing.
    ring_[next_].assign(line.data(), line.size());
    next_ = (next_ + 1) % kKeptLines;
    if (count_ < kKeptLines) ++count_;
    if (echo_) std::fprintf(stderr, "tarvokan: %.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> DebugLog::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(count_);
    // Adding kKeptLines first keeps the unsigned subtraction from wrapping. In a full ring this
    // equals next_, the oldest line.
    const std::size_t first = (next_ + kKeptLines - count_) % kKeptLines;
    for (std::size_t i = 0; i < count_; ++i) lines.push_back(ring_[(first + i) % kKeptLines]);
    return lines;
}

bool DebugLog::Contains(std::string_view fragment) const {
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t index = (next_ + kKeptLines - count_ + i) % kKeptLines;
        if (ring_[index].find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tarvokan::engine
