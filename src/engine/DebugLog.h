#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvokan::engine {

// The game's diagnostics: plain lines. The most recent ones are kept in a fixed ring (tests read
// them; writing a line in a frame allocates nothing once the ring is warm) and, when echo is on (the
// program's --verbose), written to stderr with a "tarvokan: " prefix. What the player must hear is
// said by the caller, not left to the echo.
class DebugLog {
public:
    explicit DebugLog(bool echoToStderr = false);

    void Write(std::string_view line);
    // The kept lines, oldest first.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    void SetEcho(bool echo) { echo_ = echo; }
    bool Echoes() const { return echo_; }

private:
    static constexpr std::size_t kKeptLines = 512;
    static constexpr std::size_t kLineCapacity = 160;

    std::vector<std::string> ring_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    bool echo_;
};

}  // namespace tarvokan::engine
