#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvokan {

// Control bytes as \xHH, so that a message naming what was typed or read stays one line.
std::string Printable(std::string_view text);

// `text` in double quotes, printable, and cut after `shownBytes` bytes with "..." before the closing
// quote: what a file or a command line held, safe and short in a one-line message.
std::string QuotedShort(std::string_view text, std::size_t shownBytes);

}  // namespace tarvokan
