#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvokan {

// The older, smaller amount formatter: five suffixes up to trillions and one kept decimal.
// Amounts in the game go through ShortScale instead.
class NumberFormat {
public:
    NumberFormat() = delete;

    static constexpr std::array<std::string_view, 5> ScoreNames = {"", "k", "M", "B", "T"};

    // A fractional result gets no decimals below 10000 ("1k" for 1234.5) and one from there on.
    static std::string FormatNumberFloat(float value);
    // Below 10000 the whole number with separators ("9,999"); above, one decimal when there is one.
    static std::string FormatNumberInt(int number);
};

}  // namespace tarvokan
