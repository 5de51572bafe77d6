/*
 * Shortens amounts by dividing by 1000 until they drop below 1000 or the score names run out, then
 * appends the name at the index reached. Both public methods share that reduction but print
 * differently: the float one chooses between fixed point and the general format and never groups
 * digits, while the int one writes numbers below 10,000 in full and groups with commas. The
 * helpers keep no state between calls.
 */
#include "ui/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvokan {
namespace {

constexpr std::size_t kLastScoreName = NumberFormat::ScoreNames.size() - 1;

struct Reduced {
    float amount;
    std::size_t nameIndex;
};

// Divides by 1000 while keeping one decimal, all in single precision.
Reduced ReduceToScoreName(float amount)
{
    std::size_t index = 0;
    // Each pass cuts rather than rounds: 1234567 becomes 1234.5, then 1.2 at index 2. Negative
    // amounts and NaN fail the comparison and stay at index 0; infinity runs on to the last name.
    // Stopping at that name can leave an amount of 1000 or more.
    while (index < kLastScoreName && amount >= 1000.0f) {
        amount = std::floor(amount / 100.0f) / 10.0f;
        ++index;
    }
    return {amount, index};
}

bool HasFraction(float amount)
{
    return amount != std::floor(amount);
}

void AppendGrouped(std::string& out, std::string_view digits, bool group)
{
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes where the digits still to come are a multiple of three: "12345" gets one
        // before its third digit, giving "12,345".
        if (group && i > 0 && (count - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
}

std::string WholeNumber(std::int64_t number, bool group)
{
    std::string out;
    if (number < 0) {
        out.push_back('-');
    }
    // The negation is done in 64 bits, so even the smallest int, whose magnitude an int cannot
    // hold, comes out right.
    const std::uint64_t magnitude =
        number < 0 ? static_cast<std::uint64_t>(-number) : static_cast<std::uint64_t>(number);
    // The largest 64-bit magnitude has 20 digits, so to_chars cannot run out of room.
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    AppendGrouped(out, {digits.data(), static_cast<std::size_t>(end - digits.data())}, group);
    return out;
}

// Fixed-point with the given decimals, halves away from zero ("F0", "F1", "N1"). Only used on
// fractional amounts, which a float holds below 2^23: times 10 that is exact in a double.
std::string FixedPoint(float amount, int decimals, bool group)
{
    const double scale = decimals == 0 ? 1.0 : 10.0;
    // Rounding the magnitude and adding the sign later treats both signs alike; 12.3 with one
    // decimal becomes 123 units, split below into 12 and 3.
    const double units = std::round(std::fabs(static_cast<double>(amount)) * scale);
    const auto wholeUnits = static_cast<std::uint64_t>(units);
    const std::uint64_t one = decimals == 0 ? 1 : 10;

    std::string out;
    // A negative amount that rounds to zero gets no sign: -0.4 without decimals is "0".
    if (amount < 0.0f && wholeUnits != 0) {
        out.push_back('-');
    }
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), wholeUnits / one).ptr;
    AppendGrouped(out, {digits.data(), static_cast<std::size_t>(end - digits.data())}, group);
    if (decimals > 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + wholeUnits % one));
    }
    return out;
}

// The general format of a whole float: its shortest round-trip digits, in scientific notation
// ("1.0000001E+09") once there are more than nine integer digits.
std::string GeneralFormat(float amount)
{
    // Zero, including negative zero, is answered here, so the digits below start with a non-zero
    // one.
    if (amount == 0.0f) {
        return "0";
    }
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(amount),
                                   std::chars_format::scientific).ptr;
    const std::string_view scientific(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t exponentMark = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, exponentMark)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const char* exponentText = scientific.data() + exponentMark + 1;
    // from_chars accepts a minus sign but not a plus, which to_chars writes for these exponents.
    if (*exponentText == '+') {
        ++exponentText;
    }
    std::from_chars(exponentText, end, exponent);

    std::string out = amount < 0.0f ? "-" : "";
    // An exponent of 8 means nine integer digits, the longest number written out plainly.
    constexpr int kMaxPlainExponent = 8;
    if (exponent > kMaxPlainExponent) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // Pads the exponent to two digits; a float's largest is 38, so two are enough.
        out += exponent < 10 ? "E+0" : "E+";
        out += std::to_string(exponent);
        return out;
    }
    // Whole, so the exponent covers every digit; the rest of the integer part is zeros.
    out += digits;
    // For 1200 the digits are "12" and the exponent is 3, so 4 - 2 = 2 zeros follow.
    out.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    return out;
}

// Positive or negative infinity and NaN get their usual names.
bool WriteNonFinite(float amount, std::string& out)
{
    if (std::isnan(amount)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(amount)) {
        out = amount < 0.0f ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

}  // namespace

std::string NumberFormat::FormatNumberFloat(float value)
{
    const Reduced reduced = ReduceToScoreName(value);
    std::string text;
    // This test has to come first: infinity counts as having no fraction and would reach
    // GeneralFormat, which expects an exponent mark in the text.
    if (!WriteNonFinite(reduced.amount, text)) {
        if (HasFraction(reduced.amount)) {
            // The choice of decimals looks at the original value, not the reduced one: 12345
            // reduces to 12.3 and keeps its decimal, while 9.7 prints as "10".
            text = FixedPoint(reduced.amount, value < 10000.0f ? 0 : 1, false);
        } else {
            text = GeneralFormat(reduced.amount);
        }
    }
    text += ScoreNames[reduced.nameIndex];
    return text;
}

std::string NumberFormat::FormatNumberInt(int number)
{
    // Negative numbers of any size also leave here, so only numbers from 10,000 up are shortened:
    // 9999 gives "9,999", and 12345 gives "12.3" with its score name.
    if (number < 10000) {
        return WholeNumber(number, true);
    }
    const Reduced reduced = ReduceToScoreName(static_cast<float>(number));
    std::string text = HasFraction(reduced.amount)
                           ? FixedPoint(reduced.amount, 1, true)
                           : WholeNumber(static_cast<std::int64_t>(reduced.amount), true);
    text += ScoreNames[reduced.nameIndex];
    return text;
}

}  // namespace tarvokan
