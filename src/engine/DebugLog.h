#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvokan::engine {

// The game's diagnostics: plain lines. Kept in memory (tests read them) and, when echo is on, written
// to stderr with a "tarvokan: " prefix.
class DebugLog {
public:
    explicit DebugLog(bool echoToStderr = false) : echo_(echoToStderr) {}

    void Write(std::string_view line);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    bool echo_;
};

}  // namespace tarvokan::engine
