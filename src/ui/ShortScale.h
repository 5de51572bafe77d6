#pragma once

#include <string>
#include <string_view>

namespace tarvokan {

// A formatted amount in two parts, for layouts that draw the suffix apart from the number.
struct ShortScaleData {
    std::string value;
    std::string symbol;
};

// Writes amounts in the short scale: divided by 1000 as often as needed, with a suffix naming the
// power of a thousand ("1.2k", "15.3m", "4A", "2.5AB"), or the full English name when symbols are off.
//
// precision is the number of decimal places kept (cut, not rounded); startShortScale raises the
// threshold of 1000 below which an amount is written in full. Every amount the player sees goes
// through ParseDouble(value, 1, 1000, true).
//
// The Write* members overwrite a caller's string and reuse its capacity: texts rewritten every frame
// should use them (no allocation once the string has room for 32 characters).
class ShortScale {
public:
    ShortScale() = delete;

    static constexpr int SymbolCount = 108;
    static constexpr int NameCount = 101;

    // Entry i stands for 1000^(i + 1); an index out of range gives the empty text.
    static std::string_view Symbol(int index);
    static std::string_view Name(int index);

    static std::string ParseDouble(double value, int precision, double startShortScale, bool useSymbol);
    static ShortScaleData ParseDoubleSplit(double value, int precision, double startShortScale,
                                           bool useSymbol);
    static void ParseDoubleSplit(double value, ShortScaleData& data, int precision, double startShortScale,
                                 bool useSymbol);

    // Same as the double members, with the scaling done in single precision.
    static std::string ParseFloat(float value, int precision, float startShortScale, bool useSymbol);
    static ShortScaleData ParseFloatSplit(float value, int precision, float startShortScale, bool useSymbol);
    static void ParseFloatSplit(float value, ShortScaleData& data, int precision, float startShortScale,
                                bool useSymbol);

    // Whole numbers: each division by 1000 truncates, so 1999 shows as "1k".
    static std::string ParseInt(int value, int precision, int startShortScale, bool useSymbol);
    static ShortScaleData ParseIntSplit(int value, int precision, int startShortScale, bool useSymbol);
    static void ParseIntSplit(int value, ShortScaleData& data, int precision, int startShortScale,
                              bool useSymbol);

    // out is cleared and rewritten with number text followed by suffix.
    static void WriteDouble(std::string& out, double value, int precision, double startShortScale,
                            bool useSymbol);
    static void WriteFloat(std::string& out, float value, int precision, float startShortScale,
                           bool useSymbol);
    static void WriteInt(std::string& out, int value, int precision, int startShortScale, bool useSymbol);
};

}  // namespace tarvokan
