// Every amount the player reads goes through these: any value, precision and threshold must give a
// short, well-formed text, the same from each entry point.
#include <cstdint>
#include <cstring>
#include <string>

#include "ui/NumberFormat.h"
#include "ui/ShortScale.h"

namespace {

// Consumes the fuzz input from the front; data and size move together, so data + size stays the
// end of the buffer.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    // When too few bytes are left, they fill the start of the value and the rest stays zero, so an
    // input of any length, even 0, runs all the checks. T is filled by memcpy and must be
    // trivially copyable.
    template <class T>
    T Take() {
        T value{};
        const std::size_t n = size < sizeof value ? size : sizeof value;
        // An empty input may come with a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n > 0) std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

// The longest text: 309 digits with 102 separators, a sign, the point, 15 decimals and the longest name.
constexpr std::size_t kLongestText = 448 + 32;

// Looks at single characters, not at their order; a space, a line break or a byte outside ASCII
// fails.
bool WellFormed(const std::string& text) {
    if (text.size() > kLongestText) return false;
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == ',' || c == '.' || c == '-' || c == '+';  // '+': "1.5E+09"
        if (!allowed) return false;
    }
    return true;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tarvokan::ShortScale;
    Input in{data, size};
    // The order of the Takes is the layout of an input, 34 bytes when complete; changing it gives
    // stored inputs a new meaning. Raw bytes also produce NaN and infinities, and precisions from
    // -128 to 127.
    const auto flags = in.Take<std::uint8_t>();
    const bool useSymbol = (flags & 1) != 0;
    const int precision = in.Take<std::int8_t>();
    const double value = in.Take<double>();
    const double start = in.Take<double>();
    const float floatValue = in.Take<float>();
    const float floatStart = in.Take<float>();
    const int intValue = in.Take<std::int32_t>();
    const int intStart = in.Take<std::int32_t>();

    // Starting from junk shows that WriteDouble replaces the text instead of appending; the float
    // and int calls then start from the previous result.
    std::string written = "left over from an earlier text";
    const std::string text = ShortScale::ParseDouble(value, precision, start, useSymbol);
    ShortScale::WriteDouble(written, value, precision, start, useSymbol);
    const tarvokan::ShortScaleData split = ShortScale::ParseDoubleSplit(value, precision, start, useSymbol);
    Check(WellFormed(text) && written == text && split.value + split.symbol == text);

    const std::string floatText = ShortScale::ParseFloat(floatValue, precision, floatStart, useSymbol);
    ShortScale::WriteFloat(written, floatValue, precision, floatStart, useSymbol);
    const tarvokan::ShortScaleData floatSplit =
        ShortScale::ParseFloatSplit(floatValue, precision, floatStart, useSymbol);
    Check(WellFormed(floatText) && written == floatText && floatSplit.value + floatSplit.symbol == floatText);

    const std::string intText = ShortScale::ParseInt(intValue, precision, intStart, useSymbol);
    ShortScale::WriteInt(written, intValue, precision, intStart, useSymbol);
    const tarvokan::ShortScaleData intSplit = ShortScale::ParseIntSplit(intValue, precision, intStart, useSymbol);
    Check(WellFormed(intText) && written == intText && intSplit.value + intSplit.symbol == intText);

    // Symbol and Name get the fuzzed numbers directly, so negative and huge arguments are tried
    // too.
    Check(ShortScale::Symbol(precision).size() <= 2 && ShortScale::Name(intValue).size() <= 32);
    Check(WellFormed(tarvokan::NumberFormat::FormatNumberFloat(floatValue)));
    Check(WellFormed(tarvokan::NumberFormat::FormatNumberInt(intValue)));
    return 0;
}
