/*
 * Turns numbers into short amount texts by dividing out thousands, cutting the decimals and adding
 * a suffix from a constant table. Each public call builds a NumberText on the stack: a Format
 * function for the number's type takes the magnitude, scales it and picks the suffix, a Write
 * function lays out the digits, and Assign copies the result into one string or into a value and
 * symbol pair. The double and float paths share the same pattern writer, while integers skip
 * decimals altogether. Nothing is kept between calls, since the tables are constant and the suffix
 * views point into them.
 */
#include "ui/ShortScale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

namespace tarvokan {
namespace {

// Entry i stands for 1000^(i + 1).
constexpr std::array<std::string_view, ShortScale::SymbolCount> kSymbols = {
    "k", "m", "b", "t", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ",
    "AK", "AL", "AM", "AN", "AO", "AP", "AQ", "AR", "AS", "AT", "AU", "AV", "AW", "AX", "AY", "AZ", "BA",
    "BB", "BC", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BK", "BL", "BM", "BN", "BO", "BP", "BQ", "BR",
    "BS", "BT", "BU", "BV", "BW", "BX", "BY", "BZ", "CA", "CB", "CC", "CD", "CE", "CF", "CG", "CH", "CI",
    "CJ", "CK", "CL", "CM", "CN", "CO", "CP", "CQ", "CR", "CS", "CT", "CU", "CV", "CW", "CX", "CY", "CZ"
};

// Indexed like kSymbols but shorter, so scaling with names runs out sooner and leaves a larger
// number in front: 1e307 shows as roughly ten thousand "centillion", whereas the symbols still
// have an entry for it.
constexpr std::array<std::string_view, ShortScale::NameCount> kNames = {
    "thousand", "million", "billion", "trillion", "quadrillion", "quintillion", "sextillion", "septillion",
    "octillion", "nonillion", "decillion", "undecillion", "duodecillion", "tredecillion",
    "quattuordecillion", "quindecillion", "sexdecillion", "septendecillion", "octodecillion",
    "novemdecillion", "vigintillion", "unvigintillion", "duovigintillion", "trevigintillion",
    "quattuorvigintillion", "quinvigitillion", "sexvigintillion", "septenvigitillion", "octovigintillion",
    "novemvigitillion", "trigintillion", "untrigintillion", "duotrigintillion", "tretrigintillion",
    "quattuortrigintillion", "quintrigintillion", "sextrigintillion", "septentrigintillion",
    "octotrigintillion", "novemtrigintillion", "quadragintillion", "unquadragintillion",
    "duoquadragintillion", "trequadragintillion", "quattuorquadragintillion", "quinquadragintillion",
    "sexquadragintillion", "septenquadragintillion", "octoquadragintillion", "novemquadragintillion",
    "quinquagintillion", "unquinquagintillion", "duoquinquagintillion", "trequinquagintillion",
    "quattuorquinquagintillion", "quinquinquagintillion", "sexquinquagintillion", "septenquinquagintillion",
    "octoquinquagintillion", "novemquinquagintillion", "sexagintillion", "unsexagintillion",
    "duosexagintillion", "tresexagintillion", "quattuorsexagintillion", "quinsexagintillion",
    "sexsexagintillion", "septensexagintillion", "octosexagintillion", "novemsexagintillion",
    "septuagintillion", "unseptuagintillion", "duoseptuagintillion", "treseptuagintillion",
    "quattuorseptuagintillion", "quinseptuagintillion", "sexseptuagintillion", "septenseptuagintillion",
    "octoseptuagintillion", "novemseptuagintillion", "octogintillion", "unoctogintillion",
    "duooctogintillion", "treoctogintillion", "quattuoroctogintillion", "quinoctogintillion",
    "sexoctogintillion", "septenoctogintillion", "octooctogintillion", "novemoctogintillion",
    "nonagintillion", "unnonagintillion", "duononagintillion", "trenonagintillion", "quattuornonagintillion",
    "quinnonagintillion", "sexnonagintillion", "septennonagintillion", "octononagintillion",
    "novemnonagintillion", "centillion"
};

constexpr double kShortScaleThreshold = 1000.0;
constexpr float kShortScaleThresholdSingle = 1000.0f;

// A double carries 15 reliable significant digits; decimals past that would only show binary noise.
constexpr int kSignificantDigits = 15;
// Bounds the precision, both power tables and the fraction buffers. Raising it means extending the
// tables and checking kNumberCapacity again.
constexpr int kMaxPrecision = 15;
constexpr std::array<double, kMaxPrecision + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// The integer twin of kPowersOfTen, so that units can be split with / and % without any rounding.
constexpr std::array<std::uint64_t, kMaxPrecision + 1> kWholePowersOfTen = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL};

// Below this many units of the last decimal place every digit is among the 15 a double holds, so
// whole units in a 64-bit integer give the same text as the significant-digit path, only faster.
constexpr double kExactUnitsLimit = 1e15;

// The longest number text: 309 integer digits with 102 separators, a sign, the point and 15 decimals.
constexpr std::size_t kMaxIntegerDigits = 309;
// The worst case adds up to 309 + 102 + 1 + 1 + 15 = 428 characters. The writers do no bounds
// checks of their own, so this size is what keeps them inside the buffer.
constexpr std::size_t kNumberCapacity = 448;

constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNotANumber = "NaN";

// A number text built on the stack, and the suffix that follows it.
struct NumberText {
    // Left uninitialised; just the first length characters hold text, and there is no terminator.
    std::array<char, kNumberCapacity> chars;
    std::size_t length = 0;
    std::string_view suffix;

    // The view points into this object, so it must be copied out before the NumberText goes away.
    std::string_view Number() const { return {chars.data(), length}; }
};

// Returns a span because the two tables differ in length; the scaling loops take their limit from
// its size.
std::span<const std::string_view> SuffixTable(bool useSymbol)
{
    if (useSymbol) {
        return kSymbols;
    }
    return kNames;
}

// Has to run before precision indexes the power tables: -1 becomes 0 and 20 becomes 15.
int ClampPrecision(int precision)
{
    return std::clamp(precision, 0, kMaxPrecision);
}

// The cutting factor is a single-precision power of ten widened to double.
double CutFactor(int precision)
{
    // The float is exact up to 10^10. From 10^11 on it is only the nearest single-precision value,
    // so the cut falls on a grid slightly off the decimal one. Callers multiply and divide by this
    // same factor, which keeps the scale of the number.
    return static_cast<double>(static_cast<float>(kPowersOfTen[precision]));
}

// Returns the count written so that callers can advance their length; the room in out is the
// caller's responsibility.
std::size_t CopyText(char* out, std::string_view text)
{
    std::copy(text.begin(), text.end(), out);
    return text.size();
}

// English layout: comma every three integer digits, point before the decimals, nothing for a zero
// integer part (".5"), and nothing at all when both parts are empty.
std::size_t LayOutNumber(char* out, bool negative, std::string_view integerDigits,
                         std::string_view fractionDigits)
{
    // Leaving before the sign is written keeps a lone "-" from appearing.
    if (integerDigits.empty() && fractionDigits.empty()) {
        return 0;
    }
    std::size_t length = 0;
    if (negative) {
        out[length++] = '-';
    }
    const std::size_t integerCount = integerDigits.size();
    for (std::size_t i = 0; i < integerCount; ++i) {
        // A comma goes where the digits still to come form whole groups of three: the 7 digits of
        // 1234567 get one before i = 1 and i = 4, giving "1,234,567". The test on i prevents a
        // leading comma in "123".
        if (i > 0 && (integerCount - i) % 3 == 0) {
            out[length++] = ',';
        }
        out[length++] = integerDigits[i];
    }
    if (!fractionDigits.empty()) {
        out[length++] = '.';
        length += CopyText(out + length, fractionDigits);
    }
    return length;
}

// The usual case: the number held as whole units of its last decimal place.
std::size_t WriteExactUnits(char* out, bool negative, double scaledMagnitude, int precision)
{
    // The caller has checked that the value is below 1e15, so the conversion fits and the
    // remainder is exact. Comparing that remainder with 0.5 avoids the rounding that adding 0.5
    // first could bring.
    std::uint64_t units = static_cast<std::uint64_t>(scaledMagnitude);
    if (scaledMagnitude - static_cast<double>(units) >= 0.5) {
        ++units;  // halves away from zero
    }
    const std::uint64_t whole = units / kWholePowersOfTen[precision];
    std::uint64_t fraction = units % kWholePowersOfTen[precision];
    int fractionLength = precision;
    // Trailing zeros are dropped, but fractionLength still records the leading ones. At precision
    // 3, 1050 units split into whole 1 and fraction 50, which shrinks to 5 with length 2 and
    // prints as "1.05". A zero fraction shrinks to length 0, so no point is written.
    while (fractionLength > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fractionLength;
    }

    std::array<char, 24> integerDigits;
    std::size_t integerLength = 0;
    // A zero whole part stays empty instead of becoming "0", which is how ".5" comes about.
    if (whole != 0) {
        integerLength = static_cast<std::size_t>(
            std::to_chars(integerDigits.data(), integerDigits.data() + integerDigits.size(), whole).ptr -
            integerDigits.data());
    }
    std::array<char, kMaxPrecision> fractionDigits;
    // Filled from the right, so places the fraction does not reach become '0': 5 with length 2
    // gives "05".
    for (int i = fractionLength - 1; i >= 0; --i) {
        fractionDigits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return LayOutNumber(out, negative, {integerDigits.data(), integerLength},
                        {fractionDigits.data(), static_cast<std::size_t>(fractionLength)});
}

// Huge numbers: 15 significant digits, the rest of the integer part written as zeros. At least
// 10^15 units of the last decimal place means more than 15 digits, so the 15 already include
// every decimal shown: the rounding to significant digits is the only rounding needed.
std::size_t WriteSignificantDigits(char* out, bool negative, double magnitude, int precision)
{
    // The longest text, such as one ending in "e+308", takes 21 characters, so the conversion has
    // room to spare.
    std::array<char, 32> scientific;
    const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(), magnitude,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    // "d.dddddddddddddde+XXX"
    std::array<char, kSignificantDigits> digits;
    // The point sits at index 1, so the remaining 14 digits are copied from index 2.
    digits[0] = scientific[0];
    std::copy_n(scientific.data() + 2, kSignificantDigits - 1, digits.data() + 1);
    const char* exponentText = scientific.data() + kSignificantDigits + 2;  // past the 'e'
    // std::from_chars rejects a leading plus, and the exponent would stay 0 if it were left in; a
    // minus is accepted.
    if (*exponentText == '+') {
        ++exponentText;
    }
    int exponent = 0;  // the weight of digits[0] is 10^exponent
    std::from_chars(exponentText, written.ptr, exponent);

    // Positions past the 15 known digits read as zero, which fills the tail of a huge number:
    // 1.5e20 has exponent 20 and is written as 15 followed by 19 zeros.
    const auto digitAt = [&](int position) {
        return position >= 0 && position < kSignificantDigits ? digits[static_cast<std::size_t>(position)]
                                                              : '0';
    };
    std::array<char, kMaxIntegerDigits + 1> integerDigits;
    std::size_t integerLength = 0;
    for (int position = 0; position <= exponent; ++position) {
        integerDigits[integerLength++] = digitAt(position);
    }
    std::array<char, kMaxPrecision> fractionDigits;
    std::size_t fractionLength = 0;
    // The decimals carry on right after the integer digits: with exponent 2, place 1 reads
    // position 3, the fourth digit.
    for (int place = 1; place <= precision; ++place) {
        fractionDigits[fractionLength++] = digitAt(exponent + place);
    }
    while (fractionLength > 0 && fractionDigits[fractionLength - 1] == '0') {
        --fractionLength;
    }
    return LayOutNumber(out, negative, {integerDigits.data(), integerLength},
                        {fractionDigits.data(), fractionLength});
}

// The "#,#." + precision x "#" pattern: rounded to precision places, halves away from zero.
std::size_t WriteWithPattern(char* out, double number, int precision)
{
    // An amount cut down to nothing ends here as empty text: 0.04 at precision 1 is floored to 0.
    // An input of exactly zero doesn't get this far, because FormatZero writes "0" for it.
    if (number == 0.0) {
        return 0;
    }
    const bool negative = number < 0.0;
    const double magnitude = std::fabs(number);
    if (std::isnan(number)) {
        return CopyText(out, kNotANumber);
    }
    // Infinity has to leave before the digit writers: it cannot be converted to whole units, and
    // its text has no digits at the fixed places WriteSignificantDigits reads.
    if (std::isinf(number)) {
        std::size_t length = 0;
        if (negative) {
            out[length++] = '-';
        }
        return length + CopyText(out + length, kInfinity);
    }
    // The switch depends on the precision as well as the size: at precision 1 it comes at 10^14.
    // If the product overflows to infinity the comparison fails, and the other writer starts from
    // the unscaled magnitude.
    const double scaledMagnitude = magnitude * kPowersOfTen[precision];
    if (scaledMagnitude < kExactUnitsLimit) {
        return WriteExactUnits(out, negative, scaledMagnitude, precision);
    }
    return WriteSignificantDigits(out, negative, magnitude, precision);
}

// The caller passes values from the int range, widened, so the negation cannot overflow.
std::size_t WriteGroupedInteger(char* out, std::int64_t number)
{
    std::array<char, 24> digits;
    const std::uint64_t magnitude =
        number < 0 ? static_cast<std::uint64_t>(-number) : static_cast<std::uint64_t>(number);
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    return LayOutNumber(out, number < 0, {digits.data(), static_cast<std::size_t>(end - digits.data())}, {});
}

// Zero, and a value that is not a number, show as a plain "0".
void FormatZero(NumberText& text)
{
    text.chars[0] = '0';
    text.length = 1;
    text.suffix = {};
}

// Works on the magnitude and puts the sign back for the cut. For 15,350,000 at precision 1, two
// divisions leave about 15.35; times 10 and floored that is 153, so the text is "15.3" with suffix
// "m".
void FormatDouble(NumberText& text, double value, int precision, double startShortScale, bool useSymbol)
{
    double sign = 1.0;
    double m = value;
    if (value < 0.0) {
        sign = -1.0;
        m = -value;
    } else if (!(value > 0.0)) {
        // The test above is negated so that NaN, which fails every ordered comparison, lands here
        // together with zero.
        FormatZero(text);
        return;
    }
    precision = ClampPrecision(precision);
    text.suffix = {};
    if (m >= kShortScaleThreshold && m >= startShortScale) {
        const auto table = SuffixTable(useSymbol);
        std::size_t index = 0;
        // This first division belongs to entry 0, so index ends one below the number of divisions:
        // 2.5e9 is divided three times and takes entry 2, "b". The loop stops at the last entry,
        // whatever size is left.
        m *= 0.001;
        while (index + 1 < table.size() && m >= kShortScaleThreshold) {
            m *= 0.001;
            ++index;
        }
        text.suffix = table[index];
    }
    // Floor after the sign is back: positive amounts are cut, negative ones move away from zero.
    const double factor = CutFactor(precision);
    // At precision 1, 1234 scales to 1.234 and is floored from 12.34 to 12, giving "1.2k"; -1234
    // is floored from -12.34 to -13, giving "-1.3k".
    const double number = std::floor(sign * m * factor) / factor;
    text.length = WriteWithPattern(text.chars.data(), number, precision);
}

// Follows the same steps as FormatDouble, so a change to one usually belongs in the other.
// Comparisons and divisions stay in float, and its rounding can therefore show in the digits.
void FormatFloat(NumberText& text, float value, int precision, float startShortScale, bool useSymbol)
{
    float sign = 1.0f;
    float m = value;
    if (value < 0.0f) {
        sign = -1.0f;
        m = -value;
    } else if (!(value > 0.0f)) {
        FormatZero(text);
        return;
    }
    precision = ClampPrecision(precision);
    text.suffix = {};
    if (m >= kShortScaleThresholdSingle && m >= startShortScale) {
        const auto table = SuffixTable(useSymbol);
        std::size_t index = 0;
        m *= 0.001f;
        while (index + 1 < table.size() && m >= kShortScaleThresholdSingle) {
            m *= 0.001f;
            ++index;
        }
        text.suffix = table[index];
    }
    const double factor = CutFactor(precision);
    // Widened before the factor is applied, so the cut itself is done in double.
    const double number = std::floor(static_cast<double>(sign * m) * factor) / factor;
    text.length = WriteWithPattern(text.chars.data(), number, precision);
}

// One step of the whole-number scaling: through single precision, then truncated.
std::int64_t DivideByThousand(std::int64_t m)
{
    // A float holds 24 significant bits, so a large value can cross a boundary before it is
    // divided: 999,999,999 becomes 1,000,000,000 and ends up as "1b".
    return static_cast<std::int64_t>(static_cast<double>(static_cast<float>(m)) * 0.001);
}

// An integer has no decimals to show, so the precision plays no part.
void FormatInt(NumberText& text, int value, int startShortScale, bool useSymbol)
{
    // Widened so that the smallest int has a magnitude.
    std::int64_t sign = 1;
    // With the wider type, -2147483648 gets the magnitude 2147483648 and is written as "-2b".
    std::int64_t m = value;
    if (m < 0) {
        sign = -1;
        m = -m;
    } else if (m == 0) {
        FormatZero(text);
        return;
    }
    text.suffix = {};
    if (m >= 1000 && m >= startShortScale) {
        const auto table = SuffixTable(useSymbol);
        std::size_t index = 0;
        m = DivideByThousand(m);
        // Each round drops its own remainder: 1,999,999 goes to 1999 and then to 1, giving "1m".
        // An int needs at most three divisions, far from the end of either table.
        while (index + 1 < table.size() && m >= 1000) {
            m = DivideByThousand(m);
            ++index;
        }
        text.suffix = table[index];
    }
    // The sign returns after truncation, so negatives move towards zero here: -1999 gives "-1k",
    // where FormatDouble at precision 0 gives "-2k".
    text.length = WriteGroupedInteger(text.chars.data(), sign * m);
}

void Assign(std::string& out, const NumberText& text)
{
    out.assign(text.Number());
    out.append(text.suffix);
}

// Overwrites both fields, so a reused data keeps nothing from the previous amount; symbol becomes
// empty when no scaling took place.
void Assign(ShortScaleData& data, const NumberText& text)
{
    data.value.assign(text.Number());
    data.symbol.assign(text.suffix);
}

}  // namespace

// The view refers to a constant table, so it stays valid for the whole run.
std::string_view ShortScale::Symbol(int index)
{
    if (index < 0 || index >= SymbolCount) {
        return {};
    }
    return kSymbols[static_cast<std::size_t>(index)];
}

std::string_view ShortScale::Name(int index)
{
    if (index < 0 || index >= NameCount) {
        return {};
    }
    return kNames[static_cast<std::size_t>(index)];
}

// The text is finished in the stack buffer before out is touched, so the string gets just one
// assign and one append.
void ShortScale::WriteDouble(std::string& out, double value, int precision, double startShortScale,
                             bool useSymbol)
{
    NumberText text;
    FormatDouble(text, value, precision, startShortScale, useSymbol);
    Assign(out, text);
}

void ShortScale::WriteFloat(std::string& out, float value, int precision, float startShortScale,
                            bool useSymbol)
{
    NumberText text;
    FormatFloat(text, value, precision, startShortScale, useSymbol);
    Assign(out, text);
}

void ShortScale::WriteInt(std::string& out, int value, [[maybe_unused]] int precision, int startShortScale,
                          bool useSymbol)
{
    NumberText text;
    FormatInt(text, value, startShortScale, useSymbol);
    Assign(out, text);
}

std::string ShortScale::ParseDouble(double value, int precision, double startShortScale, bool useSymbol)
{
    std::string out;
    WriteDouble(out, value, precision, startShortScale, useSymbol);
    return out;
}

ShortScaleData ShortScale::ParseDoubleSplit(double value, int precision, double startShortScale,
                                            bool useSymbol)
{
    ShortScaleData data;
    ParseDoubleSplit(value, data, precision, startShortScale, useSymbol);
    return data;
}

// The overload returning a ShortScaleData forwards here, so both give the same parts; passing the
// same data again reuses the capacity of its strings.
void ShortScale::ParseDoubleSplit(double value, ShortScaleData& data, int precision, double startShortScale,
                                  bool useSymbol)
{
    NumberText text;
    FormatDouble(text, value, precision, startShortScale, useSymbol);
    Assign(data, text);
}

std::string ShortScale::ParseFloat(float value, int precision, float startShortScale, bool useSymbol)
{
    std::string out;
    WriteFloat(out, value, precision, startShortScale, useSymbol);
    return out;
}

ShortScaleData ShortScale::ParseFloatSplit(float value, int precision, float startShortScale, bool useSymbol)
{
    ShortScaleData data;
    ParseFloatSplit(value, data, precision, startShortScale, useSymbol);
    return data;
}

void ShortScale::ParseFloatSplit(float value, ShortScaleData& data, int precision, float startShortScale,
                                 bool useSymbol)
{
    NumberText text;
    FormatFloat(text, value, precision, startShortScale, useSymbol);
    Assign(data, text);
}

std::string ShortScale::ParseInt(int value, int precision, int startShortScale, bool useSymbol)
{
    std::string out;
    WriteInt(out, value, precision, startShortScale, useSymbol);
    return out;
}

ShortScaleData ShortScale::ParseIntSplit(int value, int precision, int startShortScale, bool useSymbol)
{
    ShortScaleData data;
    ParseIntSplit(value, data, precision, startShortScale, useSymbol);
    return data;
}

// 1,500,000 with a start of 1000 and symbols on gives value "1" and symbol "m"; 999 gives "999"
// and an empty symbol.
void ShortScale::ParseIntSplit(int value, ShortScaleData& data, [[maybe_unused]] int precision,
                               int startShortScale, bool useSymbol)
{
    NumberText text;
    FormatInt(text, value, startShortScale, useSymbol);
    Assign(data, text);
}

}  // namespace tarvokan
