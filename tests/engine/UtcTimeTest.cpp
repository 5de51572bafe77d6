/*
 * Checks the conversion between a count of milliseconds since 1970 and its ISO 8601 text in both
 * directions. Fixed instants pin the exact text, sweeps over consecutive milliseconds pin the
 * round trip, and a list of near misses pins what the parser turns down. Formatter and parser
 * share one strict 24-character shape, so they are tested as a pair. The file-stamp form has its
 * own output check and is refused by the parser.
 */
#include "engine/UtcTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvokan::engine {
namespace {

struct KnownInstant {
    const char* text;
    // Negative before 1970. The value -1 must read as the last millisecond of 1969, so splitting
    // off the days has to round down: day -1 plus 86,399,999 ms, not day 0 minus 1 ms.
    std::int64_t millis;
};

// Instants checked against `date -u -d @<seconds>`.
constexpr KnownInstant kKnownInstants[] = {
    {"1970-01-01T00:00:00.000Z", 0},
    {"2026-12-23T10:00:00.000Z", 1'798'020'000'000},
    {"2026-12-23T10:00:00.123Z", 1'798'020'000'123},
    {"2000-02-29T23:59:59.999Z", 951'868'799'999},
    {"1969-12-31T23:59:59.999Z", -1},
    {"1969-12-31T23:59:59.000Z", -1000},
    {"1969-12-31T00:00:00.000Z", -86'400'000},
    {"1900-03-01T12:30:45.500Z", -2'203'846'154'500},
    {"0000-01-01T00:00:00.000Z", -62'167'219'200'000},
    {"9999-12-31T23:59:59.999Z", 253'402'300'799'999},
};

TEST(UtcTimeTest, FormatsAndParsesKnownInstants) {
    for (const KnownInstant& instant : kKnownInstants) {
        SCOPED_TRACE(instant.text);
        EXPECT_EQ(FormatIso8601(UtcTime{instant.millis}), instant.text);
        const std::optional<UtcTime> parsed = ParseIso8601(instant.text);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->millis, instant.millis);
    }
}

TEST(UtcTimeTest, RoundTripsEveryMillisecondAroundTheEpochAndADayBoundary) {
    for (std::int64_t millis = -2500; millis <= 2500; ++millis) {
        const std::string text = FormatIso8601(UtcTime{millis});
        // An empty optional never equals a value, so a refused text fails here as well as a wrong
        // one. The fatal form stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(ParseIso8601(text), UtcTime{millis}) << text;
    }
    const std::int64_t midnight = 1'798'070'400'000;  // 2026-12-24T00:00:00.000Z
    // Runs from 23:59:58.500 to 00:00:01.500, so second, minute, hour and day roll over together.
    for (std::int64_t millis = midnight - 1500; millis <= midnight + 1500; ++millis) {
        const std::string text = FormatIso8601(UtcTime{millis});
        ASSERT_EQ(ParseIso8601(text), UtcTime{millis}) << text;
    }
}

TEST(UtcTimeTest, RejectsAnythingButTheExactShape) {
    constexpr const char* kRejected[] = {
        "",
        "2026-12-23T10:00:00.000",      // no Z
        "2026-12-23T10:00:00.000Z ",    // trailing space
        " 2026-12-23T10:00:00.000Z",    // leading space
        "2026-12-23T10:00:00.000z",     // lower-case z
        "2026-12-23 10:00:00.000Z",     // space for T
        "2026-12-23T10:00:00Z",         // no milliseconds
        "2026-12-23T10:00:00.00Z",      // two-digit milliseconds
        "2026-12-23T10:00:00.0000Z",    // four-digit milliseconds
        "2026-12-23T10:00:00.000+00:00",
        "2026-02-30T10:00:00.000Z",     // no such day
        "2025-02-29T10:00:00.000Z",     // not a leap year
        "1900-02-29T10:00:00.000Z",     // century, not a leap year
        "2026-13-01T10:00:00.000Z",
        "2026-00-01T10:00:00.000Z",
        "2026-12-00T10:00:00.000Z",
        "2026-12-32T10:00:00.000Z",
        "2026-12-23T24:00:00.000Z",
        "2026-12-23T10:60:00.000Z",
        "2026-12-23T10:00:60.000Z",     // no leap seconds
        "2026-12-23T1a:00:00.000Z",
        "2026-12-23T+1:00:00.000Z",
        "2026-12-23T-1:00:00.000Z",
        "-026-12-23T10:00:00.000Z",
        "+2026-12-23T10:00:00.000Z",
        "2026/12/23T10:00:00.000Z",
        "20261223T100000.000Z",         // the file-stamp form is not a date-time
    };
    for (const char* text : kRejected) {
        // The quotes in the message make a leading or trailing space visible.
        EXPECT_FALSE(ParseIso8601(text).has_value()) << '"' << text << '"';
    }
}

TEST(UtcTimeTest, FileStampHasNoSeparatorsAndKeepsMilliseconds) {
    EXPECT_EQ(FormatFileStamp(UtcTime{1'798'020'000'123}), "20261223T100000.123Z");
    // One millisecond before the epoch takes the same rounding down as in the ISO form.
    EXPECT_EQ(FormatFileStamp(UtcTime{-1}), "19691231T235959.999Z");
}

TEST(UtcTimeTest, InstantsOutsideFourDigitYearsNeverReadBackAsAnotherDate) {
    constexpr std::int64_t kOutside[] = {
        -62'167'219'200'001,  // 0000-01-01 minus a millisecond
        253'402'300'800'000,  // 10000-01-01
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
    };
    for (const std::int64_t millis : kOutside) {
        const std::string text = FormatIso8601(UtcTime{millis});
        // The text itself is left open; it just must not parse. A fifth year digit, for example,
        // already breaks the shape.
        EXPECT_FALSE(ParseIso8601(text).has_value()) << millis << " -> " << text;
    }
}

}  // namespace
}  // namespace tarvokan::engine
