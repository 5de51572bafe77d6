#pragma once

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvokan::app {

// Decimal digits and nothing else (no sign for an unsigned type, no spaces, no fraction), within the type.
template <class Integer>
std::optional<Integer> ParseWhole(const std::string& text) {
    Integer value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A finite decimal number and nothing else.
std::optional<double> ParseDecimal(const std::string& text);

// Why `file`, named by `option`, cannot be written as a plain file, or empty when it can: a file written
// at the end of a run, however long, is refused now rather than found unwritable then. Only a plain file
// (new or existing) can be checked once written; a device such as /dev/full cannot. `quote` shows a path
// in the message as the rest of the caller's messages show what was typed.
std::string CheckOutputFile(const char* option, const std::filesystem::path& file,
                            std::string (*quote)(std::string_view));

}  // namespace tarvokan::app
