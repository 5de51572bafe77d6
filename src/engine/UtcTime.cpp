/*
 * Turns millisecond instants into text and back with integer arithmetic and the standard calendar
 * types. Formatting splits an instant into a day number and a time of day, breaks both into
 * calendar fields, then writes these padded with zeros. Parsing runs the other way: it checks the
 * fixed shape, reads the fields, refuses impossible values and adds up the parts. Only the form
 * with separators parses back; a file stamp is refused.
 */
#include "engine/UtcTime.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace tarvokan::engine {

namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;

struct CivilTime {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned millisecond = 0;
};

// Floor division, so an instant before 1970 lands on the day it belongs to.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // C++ division rounds towards zero, so a negative remainder means the quotient is one too
    // high: -1 ms gives quotient 0 and remainder -1, hence day -1, which is 1969-12-31. The
    // divisor must be positive.
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// The calendar's years stop at +-32767; an instant beyond them prints as that limit, which the parser
// refuses like every year outside 0000-9999, so it can never be read back as some other date.
constexpr std::int64_t kMinDays = std::chrono::sys_days{std::chrono::year::min() / 1 / 1}.time_since_epoch().count();
constexpr std::int64_t kMaxDays = std::chrono::sys_days{std::chrono::year::max() / 12 / 31}.time_since_epoch().count();

CivilTime ToCivil(UtcTime time) {
    // Clamped before the conversion to a date, which holds only for years the calendar can
    // represent. Only the day is limited; the time of day still comes from the instant itself.
    const std::int64_t days = std::clamp(FloorDiv(time.millis, kMillisPerDay), kMinDays, kMaxDays);
    const std::int64_t remainder = time.millis % kMillisPerDay;
    // Matches the rounding in FloorDiv: a remainder of -1 becomes 86,399,999, which is
    // 23:59:59.999 of the day before.
    const std::int64_t millisOfDay = remainder < 0 ? remainder + kMillisPerDay : remainder;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    CivilTime civil;
    civil.year = static_cast<int>(date.year());
    civil.month = static_cast<unsigned>(date.month());
    civil.day = static_cast<unsigned>(date.day());
    // millisOfDay is below one day, so the hour cannot pass 23 and needs no modulo: 45,296,789
    // gives 12:34:56.789.
    civil.hour = static_cast<unsigned>(millisOfDay / 3'600'000);
    civil.minute = static_cast<unsigned>(millisOfDay / 60'000 % 60);
    civil.second = static_cast<unsigned>(millisOfDay / 1000 % 60);
    civil.millisecond = static_cast<unsigned>(millisOfDay % 1000);
    return civil;
}

// Writes `value` as exactly `width` digits (years outside 0..9999 get a sign and more digits; the
// parser refuses those, which is what the store relies on to keep them out of the file).
void AppendPadded(std::string& out, int value, int width) {
    char digits[16];
    // The magnitude is converted alone so that the zeros can go between the sign and the digits:
    // -5 at width 4 becomes -0005.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
    (void)error;
    const int length = static_cast<int>(end - digits);
    if (value < 0) out.push_back('-');
    for (int i = length; i < width; ++i) out.push_back('0');
    out.append(digits, end);
}

void FormatCivil(const CivilTime& civil, bool withSeparators, std::string& text) {
    text.clear();
    AppendPadded(text, civil.year, 4);
    if (withSeparators) text.push_back('-');
    AppendPadded(text, static_cast<int>(civil.month), 2);
    if (withSeparators) text.push_back('-');
    AppendPadded(text, static_cast<int>(civil.day), 2);
    text.push_back('T');
    AppendPadded(text, static_cast<int>(civil.hour), 2);
    if (withSeparators) text.push_back(':');
    AppendPadded(text, static_cast<int>(civil.minute), 2);
    if (withSeparators) text.push_back(':');
    AppendPadded(text, static_cast<int>(civil.second), 2);
    text.push_back('.');
    AppendPadded(text, static_cast<int>(civil.millisecond), 3);
    text.push_back('Z');
}

// Reads exactly `width` decimal digits at `position`: no sign, no space, nothing shorter.
std::optional<unsigned> ReadDigits(std::string_view text, std::size_t position, std::size_t width) {
    const char* first = text.data() + position;
    const char* last = first + width;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first non-digit without an error, so "1x" would read as 1 if the end
    // were not compared. The caller must make sure that position + width lies within the text.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatIso8601(UtcTime time) {
    std::string text;
    text.reserve(24);
    FormatCivil(ToCivil(time), true, text);
    return text;
}

void FormatIso8601(UtcTime time, std::string& out) { FormatCivil(ToCivil(time), true, out); }

std::string FormatFileStamp(UtcTime time) {
    std::string text;
    text.reserve(24);
    FormatCivil(ToCivil(time), false, text);
    return text;
}

std::optional<UtcTime> ParseIso8601(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS.mmmZ
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
    // The exact length keeps the fixed offsets below inside the text, and refuses years printed
    // with a sign or a fifth digit.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != 'd' && text[i] != kShape[i]) return std::nullopt;
    }
    const auto year = ReadDigits(text, 0, 4);
    const auto month = ReadDigits(text, 5, 2);
    const auto day = ReadDigits(text, 8, 2);
    const auto hour = ReadDigits(text, 11, 2);
    const auto minute = ReadDigits(text, 14, 2);
    const auto second = ReadDigits(text, 17, 2);
    const auto millisecond = ReadDigits(text, 20, 3);
    if (!year || !month || !day || !hour || !minute || !second || !millisecond) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)}, std::chrono::month{*month},
                                           std::chrono::day{*day}};
    // Refuses a month of 0 or 13 and a day its month lacks, such as 2023-02-29. This must come
    // before sys_days, which would carry such a day over into the next month.
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    const std::int64_t millisOfDay = static_cast<std::int64_t>(*hour) * 3'600'000 +
                                     static_cast<std::int64_t>(*minute) * 60'000 +
                                     static_cast<std::int64_t>(*second) * 1000 + *millisecond;
    // 1970-01-02T00:00:01.500Z is day 1 and 1,500 ms, so 86,401,500. Before 1970 the days are
    // negative, and the time of day is still added forwards.
    return UtcTime{days * kMillisPerDay + millisOfDay};
}

}  // namespace tarvokan::engine
