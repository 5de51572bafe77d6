/*
 * Pins the exact text that NumberFormat gives for float and int amounts. Each test walks a table
 * of inputs and expected strings through one static formatter, so the rows do not depend on each
 * other. The two formatters part ways below 10000: the float one shortens from 1000 up, while the
 * int one still writes grouped digits such as 9,999.
 */
#include "ui/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace tarvokan {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(NumberFormatTest, FormatNumberFloat)
{
    // From 10000 up the decimal is cut, not rounded: 99999 is 99.999 thousands and shows as 99.9k,
    // never 100k.
    const FloatCase cases[] = {
        {0.0f, "0"},
        {999.0f, "999"},
        {5.25f, "5"},
        // Fixed-point rounds halves away from zero.
        {2.5f, "3"},
        {999.5f, "1000"},
        {-1234.5f, "-1235"},
        // Below 10000 the kept decimal is rounded away again.
        {1234.5f, "1k"},
        {1500.0f, "2k"},
        {9999.0f, "10k"},
        {2000.0f, "2k"},
        {12345.0f, "12.3k"},
        {99999.0f, "99.9k"},
        {1000000.0f, "1M"},
        {123456789.0f, "123.4M"},
        {1e12f, "1T"},
        // Past the last name the number grows.
        {1e15f, "1000T"},
        {1e18f, "1000000.1T"},
        {1e21f, "1.0000001E+09T"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NumberFormat::FormatNumberFloat(c.value), c.text);
    }
}

TEST(NumberFormatTest, FormatNumberFloatNonFinite)
{
    EXPECT_EQ(NumberFormat::FormatNumberFloat(std::numeric_limits<float>::infinity()), "InfinityT");
    EXPECT_EQ(NumberFormat::FormatNumberFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

struct IntCase {
    int number;
    const char* text;
};

TEST(NumberFormatTest, FormatNumberInt)
{
    // INT_MIN has no positive int counterpart, so its row catches a formatter that negates in int
    // before it groups the digits.
    const IntCase cases[] = {
        {0, "0"},
        {999, "999"},
        {9999, "9,999"},
        {-5000, "-5,000"},
        {-123456, "-123,456"},
        {INT_MIN, "-2,147,483,648"},
        {10000, "10k"},
        {99999, "99.9k"},
        {123456, "123.4k"},
        {1234567, "1.2M"},
        {1000000, "1M"},
        {INT_MAX, "2.1B"},
    };
    // All rows share one assertion, so the trace tells which input failed.
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(NumberFormat::FormatNumberInt(c.number), c.text);
    }
}

}  // namespace
}  // namespace tarvokan
