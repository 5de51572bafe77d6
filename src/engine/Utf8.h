#pragma once

#include <cstddef>
#include <string_view>

namespace tarvokan::engine {

// Reads one UTF-8 sequence at `index` (which must be < text.size()) and moves past it. A broken
// sequence reads as '?': a bad lead byte is passed over alone, and a missing or bad continuation
// byte stops the sequence there, so that byte is read again as the start of the next character.
// The text drawer, the letter-by-letter reveal and the content checks all count characters this way.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

// The characters of the text, read as DecodeUtf8 reads them.
std::size_t CountUtf8Characters(std::string_view text);

}  // namespace tarvokan::engine
