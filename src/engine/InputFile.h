#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace tarvokan::engine {

// What a file the game reads must be: a regular file (a device may never end, a FIFO may never begin)
// of at most maxBytes, reached through a symbolic link only when followLinks says so.
struct InputRule {
    std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max();
    bool followLinks = true;
};

// Opens `file` for reading as `rule` allows, never waiting on a FIFO or a device to open: the
// descriptor (close-on-exec, reads block as usual), or -1 with why in a few words in `why`, without
// the file's name ("is a directory, not a file", "is not a regular file", "is larger than 4194304
// bytes", "cannot be opened: No such file or directory").
int OpenInputFile(const std::filesystem::path& file, const InputRule& rule, std::string& why);

struct InputText {
    std::optional<std::string> text;
    // When there is no text: why, as OpenInputFile says it.
    std::string why;
};

// The whole file, read through the one descriptor OpenInputFile gives and never past rule.maxBytes:
// a file that grows after its size was checked is refused, not read on.
InputText ReadInputFile(const std::filesystem::path& file, const InputRule& rule);

}  // namespace tarvokan::engine
