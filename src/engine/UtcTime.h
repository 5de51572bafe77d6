#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvokan::engine {

// A UTC instant in whole milliseconds since 1970-01-01T00:00:00.000Z.
struct UtcTime {
    std::int64_t millis = 0;
    friend auto operator<=>(const UtcTime&, const UtcTime&) = default;
};

inline double SecondsBetween(UtcTime from, UtcTime to) { return static_cast<double>(to.millis - from.millis) / 1000.0; }
inline UtcTime AddSeconds(UtcTime time, double seconds) {
    return UtcTime{time.millis + static_cast<std::int64_t>(seconds * 1000.0)};
}

// "2026-12-23T10:00:00.000Z": exactly this shape, nothing else is accepted by the parser.
std::string FormatIso8601(UtcTime time);
// The same into `out`, which allocates nothing once it holds 24 characters.
void FormatIso8601(UtcTime time, std::string& out);
std::optional<UtcTime> ParseIso8601(std::string_view text);
// "20261223T100000.123Z": safe in file names.
std::string FormatFileStamp(UtcTime time);

}  // namespace tarvokan::engine
