/*
 * Pins the text ShortScale makes of an amount, with a symbol such as k or AA, or with a name such
 * as thousand. The same amounts go through three kinds of call: Parse returns one string, the
 * Split forms keep number and suffix apart, and Write fills a string the caller already owns.
 * Double, float and int inputs have their own tables because they lose digits differently. Amounts
 * below the start threshold are written in full with commas.
 */
#include "ui/ShortScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarvokan {
namespace {

// The exact double nearest 10^exponent, as a player's amount would hold it.
double PowerOfTen(int exponent)
{
    // Reading the decimal text gives the nearest double. Multiplying tens together could end a bit
    // lower and fall under the power of a thousand being tested.
    const std::string text = "1e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

std::string Standard(double value)
{
    // One decimal, shortened from 1000 up, with symbols instead of names.
    return ShortScale::ParseDouble(value, 1, 1000.0, true);
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(ShortScaleTest, StandardAmountFormat)
{
    // The kept decimal is always rounded down: 1299.9 is 1.2999 thousands and gives 1.2k, while
    // -1234 is -1.234 thousands and gives -1.3k. A zero before the point is not written, so 0.5
    // shows as .5. For 0.05 nothing is left after the cut and the text is empty, though an exact 0
    // still shows 0.
    const DoubleCase cases[] = {
        {0.0, "0"},
        {5.0, "5"},
        {5.25, "5.2"},
        {0.5, ".5"},
        {0.05, ""},
        {999.99, "999.9"},
        {1000.0, "1k"},
        {1234.0, "1.2k"},
        {1299.9, "1.2k"},
        {12345.6, "12.3k"},
        {999999.0, "999.9k"},
        {1e6, "1m"},
        {123456789.0, "123.4m"},
        {2.5e9, "2.5b"},
        {1e12, "1t"},
        {1e15, "1A"},
        {1e18, "1B"},
        {1.5e93, "1.5AA"},
        {1.7e308, "170CT"},
        {-1234.0, "-1.3k"},
        // The cut happens after the sign: a small negative amount moves away from zero.
        {-0.05, "-.1"},
        {-5.0, "-5"},
        // The largest double still has a symbol to spare.
        {std::numeric_limits<double>::max(), "179.7CT"},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Standard(c.value), c.text);
    }
}

TEST(ShortScaleTest, ValuesWithoutSignShowZero)
{
    // Negative zero equals zero, and NaN is neither above nor below it, so neither has a sign to
    // go by. Both must show 0, with no minus and no empty text.
    EXPECT_EQ(Standard(-0.0), "0");
    EXPECT_EQ(Standard(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(ShortScale::ParseFloat(std::numeric_limits<float>::quiet_NaN(), 1, 1000.0f, true), "0");
}

TEST(ShortScaleTest, InfinityRunsToTheLastEntry)
{
    // Infinity divided by 1000 is still infinity, so only the end of the table can stop the search
    // for a suffix. The symbols end at CZ and the names at centillion.
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Standard(infinity), "InfinityCZ");
    EXPECT_EQ(Standard(-infinity), "-InfinityCZ");
    EXPECT_EQ(ShortScale::ParseDouble(infinity, 1, 1000.0, false), "Infinitycentillion");
}

TEST(ShortScaleTest, EveryPowerOfAThousandShowsAsOne)
{
    // Runs from 10^3 to 10^303. A quotient that came out a hair under 1 would be cut to .9, so
    // this catches drift at each step. The tables start at index 0 with the thousand, hence power
    // - 1.
    for (int power = 1; power <= ShortScale::NameCount; ++power) {
        const double value = PowerOfTen(3 * power);
        SCOPED_TRACE(value);
        EXPECT_EQ(Standard(value), "1" + std::string(ShortScale::Symbol(power - 1)));
        EXPECT_EQ(ShortScale::ParseDouble(value, 1, 1000.0, false),
                  "1" + std::string(ShortScale::Name(power - 1)));
    }
}

TEST(ShortScaleTest, NamesStopAtCentillionAndTheNumberGrows)
{
    // 10^306 is 1000 times 10^303, and 1.7e308 is 170,000 times it; with no further name, that
    // leftover number is grouped with commas.
    EXPECT_EQ(ShortScale::ParseDouble(PowerOfTen(303), 1, 1000.0, false), "1centillion");
    EXPECT_EQ(ShortScale::ParseDouble(PowerOfTen(306), 1, 1000.0, false), "1,000centillion");
    EXPECT_EQ(ShortScale::ParseDouble(1.7e308, 1, 1000.0, false), "170,000centillion");
    // Symbols go further: the same amount still gets its own symbol.
    EXPECT_EQ(Standard(PowerOfTen(306)), "1CT");
}

TEST(ShortScaleTest, Tables)
{
    // The first four entries are k, m, b and t, the letters A to Z fill 4 to 29, and pairs begin
    // at 30. So BA is 30 + 26 = 56, and CZ is 30 + 3 * 26 - 1 = 107.
    EXPECT_EQ(ShortScale::Symbol(0), "k");
    EXPECT_EQ(ShortScale::Symbol(3), "t");
    EXPECT_EQ(ShortScale::Symbol(4), "A");
    EXPECT_EQ(ShortScale::Symbol(29), "Z");
    EXPECT_EQ(ShortScale::Symbol(30), "AA");
    EXPECT_EQ(ShortScale::Symbol(56), "BA");
    EXPECT_EQ(ShortScale::Symbol(ShortScale::SymbolCount - 1), "CZ");
    // An index past either end gives an empty string, in both tables.
    EXPECT_EQ(ShortScale::Symbol(ShortScale::SymbolCount), "");
    EXPECT_EQ(ShortScale::Symbol(-1), "");
    EXPECT_EQ(ShortScale::Name(0), "thousand");
    EXPECT_EQ(ShortScale::Name(ShortScale::NameCount - 1), "centillion");
    EXPECT_EQ(ShortScale::Name(ShortScale::NameCount), "");
}

// One amount with its formatting options. startShortScale is the amount from which shortening
// begins: with 1e6, 123456 stays 123,456 but 1234567 becomes 1.2m.
struct OptionCase {
    double value;
    int precision;
    double startShortScale;
    bool useSymbol;
    const char* text;
};

TEST(ShortScaleTest, PrecisionThresholdAndNames)
{
    // Precision is the largest number of decimals kept, and trailing zeros are dropped: 1200 at
    // two decimals is 1.2k, not 1.20k. At precision 0 the amount 0.5 is cut to nothing and leaves
    // an empty text.
    const OptionCase cases[] = {
        {1234.0, 1, 1000.0, false, "1.2thousand"},
        {2.5e9, 1, 1000.0, false, "2.5billion"},
        {1234.0, 0, 1000.0, true, "1k"},
        {1999.0, 0, 1000.0, true, "1k"},
        {0.5, 0, 1000.0, true, ""},
        {1234.0, 2, 1000.0, true, "1.23k"},
        {1200.0, 2, 1000.0, true, "1.2k"},
        {1.005, 2, 1000.0, true, "1"},
        // 10.2 times 100 is 1019.9999999999999 in a double: the writer must not cut it a second time.
        {10200.0, 2, 1000.0, true, "10.2k"},
        {16080.0, 2, 1000.0, true, "16.08k"},
        {123456.0, 1, 1e6, true, "123,456"},
        {1234.5, 1, 1e6, true, "1,234.5"},
        {-987654.3, 1, 1e6, true, "-987,654.3"},
        {1234567.0, 1, 1e6, true, "1.2m"},
        // A threshold below 1000 changes nothing.
        {999.0, 1, 10.0, true, "999"},
        // A negative precision means whole numbers.
        {1234.0, -3, 1000.0, true, "1k"},
    };
    for (const OptionCase& c : cases) {
        // The value alone does not identify a row, since 1234 comes back with several precisions,
        // so the trace names each option.
        SCOPED_TRACE(::testing::Message() << c.value << " precision " << c.precision << " start "
                                          << c.startShortScale << " symbols " << c.useSymbol);
        EXPECT_EQ(ShortScale::ParseDouble(c.value, c.precision, c.startShortScale, c.useSymbol), c.text);
    }
}

TEST(ShortScaleTest, HugeNumbersBelowTheThresholdKeepFifteenDigits)
{
    // The start of 1e30 keeps these amounts from being shortened. Digits past the fifteenth are
    // rounded off and filled with zeros: 123456789012345678 becomes 123,456,789,012,346,000.
    // Decimals count towards the fifteen, so 1234567890.123456 keeps five of them and ends in
    // .12346, although nine were asked for.
    EXPECT_EQ(ShortScale::ParseDouble(1e20, 1, 1e30, true), "100,000,000,000,000,000,000");
    EXPECT_EQ(ShortScale::ParseDouble(1e25, 1, 1e30, true), "10,000,000,000,000,000,000,000,000");
    EXPECT_EQ(ShortScale::ParseDouble(-123456789012345678.0, 1, 1e30, true), "-123,456,789,012,346,000");
    EXPECT_EQ(ShortScale::ParseDouble(1234567890.123456, 9, 1e30, true), "1,234,567,890.12346");
}

struct IntCase {
    int value;
    int startShortScale;
    bool useSymbol;
    const char* text;
};

TEST(ShortScaleTest, ParseInt)
{
    // Here the fraction is dropped towards zero, unlike in the double and float forms. INT_MIN is
    // about -2.15 billion and shows as -2b, where rounding down would give -3b.
    const IntCase cases[] = {
        {0, 1000, true, "0"},
        {999, 1000, true, "999"},
        {-999, 1000, true, "-999"},
        {1000, 1000, true, "1k"},
        {1999, 1000, true, "1k"},
        {-5000, 1000, true, "-5k"},
        {123456, 1000, true, "123k"},
        {123456, 1000000, true, "123,456"},
        {-123456, 1000000, true, "-123,456"},
        {1234567, 1000, false, "1million"},
        // Through single precision 999999999 becomes 10^9.
        {999999999, 1000, true, "1b"},
        {999999, 1000, true, "999k"},
        {INT_MAX, 1000, true, "2b"},
        {INT_MIN, 1000, true, "-2b"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " start " << c.startShortScale);
        EXPECT_EQ(ShortScale::ParseInt(c.value, 1, c.startShortScale, c.useSymbol), c.text);
    }
    // Whole numbers show no decimals whatever the precision.
    EXPECT_EQ(ShortScale::ParseInt(1999, 3, 1000, true), "1k");
}

struct FloatCase {
    float value;
    int precision;
    float startShortScale;
    const char* text;
};

TEST(ShortScaleTest, ParseFloatCutsTheSinglePrecisionValue)
{
    // 2.1f is really about 2.0999999; ten times that is just under 21, is cut to 20 and shows as
    // 2. 3e38 lies near the top of the float range, and H stands for 10^36, so it reads 300H.
    const FloatCase cases[] = {
        {5.25f, 1, 1000.0f, "5.2"},
        {1234.0f, 1, 1000.0f, "1.2k"},
        {1e6f, 1, 1000.0f, "1m"},
        {1e15f, 1, 1000.0f, "1A"},
        {-1234.0f, 1, 1000.0f, "-1.3k"},
        {1234.5f, 1, 1e6f, "1,234.5"},
        {3e38f, 1, 1000.0f, "300H"},
        // 2.1f and 0.7f lie just below their decimals, so the cut takes a tenth off.
        {2.1f, 1, 1000.0f, "2"},
        {0.7f, 1, 1000.0f, ".6"},
        // 0.001f is a little above a thousandth, which keeps 1.3 from falling to 1.2999999.
        {1.3e6f, 1, 1000.0f, "1.3m"},
        {2.1e6f, 1, 1000.0f, "2.1m"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ShortScale::ParseFloat(c.value, c.precision, c.startShortScale, true), c.text);
    }
    // The double member does not lose that tenth.
    EXPECT_EQ(Standard(2.1), "2.1");
    EXPECT_EQ(Standard(0.7), ".7");
}

TEST(ShortScaleTest, SplitFormsReturnNumberAndSuffixApart)
{
    // The number part carries the sign and the digits, and the symbol part only the suffix. An
    // amount that was not shortened has an empty symbol, not a missing one.
    const ShortScaleData amount = ShortScale::ParseDoubleSplit(1234.0, 1, 1000.0, true);
    EXPECT_EQ(amount.value, "1.2");
    EXPECT_EQ(amount.symbol, "k");
    const ShortScaleData named = ShortScale::ParseDoubleSplit(2.5e9, 1, 1000.0, false);
    EXPECT_EQ(named.value, "2.5");
    EXPECT_EQ(named.symbol, "billion");
    const ShortScaleData small = ShortScale::ParseFloatSplit(5.25f, 1, 1000.0f, true);
    EXPECT_EQ(small.value, "5.2");
    EXPECT_EQ(small.symbol, "");
    const ShortScaleData whole = ShortScale::ParseIntSplit(-5000, 1, 1000, true);
    EXPECT_EQ(whole.value, "-5");
    EXPECT_EQ(whole.symbol, "k");
    const ShortScaleData zero = ShortScale::ParseDoubleSplit(0.0, 1, 1000.0, true);
    EXPECT_EQ(zero.value, "0");
    EXPECT_EQ(zero.symbol, "");
}

TEST(ShortScaleTest, SplitFormsOverwriteTheGivenRecord)
{
    // Both fields start with old text, so a form that appends instead of replacing would show. The
    // 999 case further down has no suffix of its own and must still clear the AA left by the call
    // before it.
    ShortScaleData data{"left over text", "quattuorvigintillion"};
    ShortScale::ParseDoubleSplit(1.5e93, data, 1, 1000.0, true);
    EXPECT_EQ(data.value, "1.5");
    EXPECT_EQ(data.symbol, "AA");
    ShortScale::ParseFloatSplit(999.0f, data, 1, 1000.0f, true);
    EXPECT_EQ(data.value, "999");
    EXPECT_EQ(data.symbol, "");
    ShortScale::ParseIntSplit(1234567, data, 1, 1000, false);
    EXPECT_EQ(data.value, "1");
    EXPECT_EQ(data.symbol, "million");
}

TEST(ShortScaleTest, WritersReuseTheCallersString)
{
    std::string text = "a longer text that was shown before this frame";
    // Room for 64 characters covers each text written below, so an unchanged data() pointer shows
    // that the writers filled this buffer and did not swap in another string.
    text.reserve(64);
    const char* const storage = text.data();
    const double values[] = {0.0, 5.25, 999999.0, 1.5e93, 1.7e308, -1234.0, 0.05};
    for (const double value : values) {
        SCOPED_TRACE(value);
        ShortScale::WriteDouble(text, value, 1, 1000.0, true);
        EXPECT_EQ(text, Standard(value));
        // The factor of 1e45 moves the nonzero amounts up to long names. For 1.7e308 it overflows
        // to infinity, so that text is covered as well.
        ShortScale::WriteDouble(text, value * 1e45, 1, 1000.0, false);
        EXPECT_EQ(text, ShortScale::ParseDouble(value * 1e45, 1, 1000.0, false));
        EXPECT_EQ(text.data(), storage);
    }
    ShortScale::WriteFloat(text, 2.1f, 1, 1000.0f, true);
    EXPECT_EQ(text, "2");
    ShortScale::WriteInt(text, 1999, 1, 1000, true);
    EXPECT_EQ(text, "1k");
    EXPECT_EQ(text.data(), storage);
}

}  // namespace
}  // namespace tarvokan
