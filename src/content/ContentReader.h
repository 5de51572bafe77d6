#pragma once

// The JSON side of content loading; included only by src/content/*.cpp.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "content/ContentText.h"
#include "content/GymContent.h"

namespace tarvokan::content {

using nlohmann::json;

// "prefix.key", or just "key" at the top level.
inline std::string Join(std::string_view prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
}

inline std::string Indexed(std::string_view prefix, std::size_t index) {
    return std::string(prefix) + "[" + std::to_string(index) + "]";
}

// The values a designer would write for a number field, both ends allowed. Every number of the content
// has one: a value past it (an egg that never hatches, a bar that fills every frame, a cost that is
// infinite at the last gym level) breaks the game rather than tuning it.
struct NumberRange {
    double min;
    double max;
};

// "0.05", "3600", "1e+06": as short as the number allows.
inline std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "must be 0 to 0.65, found 1e+30", with the value as the file writes it.
inline std::string OutOfRange(NumberRange range, const json& value) {
    return "must be " + FormatNumber(range.min) + " to " + FormatNumber(range.max) + ", found " + value.dump();
}

template <std::size_t N>
inline std::string NameList(const std::array<const char*, N>& names) {
    std::string list;
    for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// How a value that has the wrong type is named in an error.
inline std::string Describe(const json& value) {
    if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
    if (value.is_string()) {
        const std::string text = value.dump();
        return text.size() <= 40 ? "the string " + text : "a string";
    }
    return std::string("an ") + value.type_name();
}

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ..."; keep the position and
// the reason.
inline std::string DescribeSyntaxError(const json::exception& error, std::size_t byte) {
    const std::string what = error.what();
    constexpr std::string_view kMarker = "parse error at ";
    const std::size_t marker = what.find(kMarker);
    if (marker != std::string::npos) return what.substr(marker + kMarker.size());
    const std::size_t prefixEnd = what.find("] ");
    const std::string reason = prefixEnd == std::string::npos ? what : what.substr(prefixEnd + 2);
    return "byte " + std::to_string(byte) + ": " + reason;
}

// The document's top level, which must be an object; the syntax or shape problem otherwise.
inline std::optional<ContentError> ParseObject(std::string_view jsonText, const std::string& fileNameForErrors,
                                               json& root) {
    try {
        root = json::parse(jsonText.begin(), jsonText.end());
    } catch (const json::parse_error& error) {
        return ContentError{OneLine(fileNameForErrors + ": " + DescribeSyntaxError(error, error.byte))};
    } catch (const json::exception& error) {
        return ContentError{OneLine(fileNameForErrors + ": " + DescribeSyntaxError(error, 0))};
    }
    if (!root.is_object()) {
        return ContentError{OneLine(fileNameForErrors + ": (top level): must be an object, found " + Describe(root))};
    }
    return std::nullopt;
}

// Walks the document; the first problem found is the one reported, and every read after it fails.
class ContentReader {
public:
    explicit ContentReader(const std::string& fileName) : fileName_(fileName) {}

    bool Fail(const std::string& path, const std::string& what) {
        if (!error_) error_ = ContentError{OneLine(fileName_ + ": " + path + ": " + what)};
        return false;
    }
    ContentError TakeError() { return std::move(*error_); }

    const json* Field(const json& object, const std::string& prefix, std::string_view key) {
        const auto found = object.find(key);
        if (found == object.end()) {
            Fail(Join(prefix, key), "missing");
            return nullptr;
        }
        return &*found;
    }

    const json* Object(const json& object, const std::string& prefix, std::string_view key) {
        const json* value = Field(object, prefix, key);
        if (value == nullptr) return nullptr;
        if (!value->is_object()) {
            Fail(Join(prefix, key), "must be an object, found " + Describe(*value));
            return nullptr;
        }
        return value;
    }

    const json* Array(const json& object, const std::string& prefix, std::string_view key) {
        const json* value = Field(object, prefix, key);
        if (value == nullptr) return nullptr;
        if (!value->is_array()) {
            Fail(Join(prefix, key), "must be an array, found " + Describe(*value));
            return nullptr;
        }
        return value;
    }

    // Compared as written, before narrowing: 1e300 is out of range, not infinite.
    bool FloatValue(const json& value, const std::string& path, NumberRange range, float& out) {
        if (!value.is_number()) return Fail(path, "must be a number, found " + Describe(value));
        const double wide = value.get<double>();
        if (!(wide >= range.min && wide <= range.max)) return Fail(path, OutOfRange(range, value));
        out = static_cast<float>(wide);
        return true;
    }

    bool Float(const json& object, const std::string& prefix, std::string_view key, NumberRange range, float& out) {
        const json* value = Field(object, prefix, key);
        return value != nullptr && FloatValue(*value, Join(prefix, key), range, out);
    }

    // A whole number within the range (whose ends are whole numbers inside an int).
    bool Int(const json& object, const std::string& prefix, std::string_view key, NumberRange range, int& out) {
        const json* value = Field(object, prefix, key);
        if (value == nullptr) return false;
        const std::string path = Join(prefix, key);
        if (!value->is_number_integer()) return Fail(path, "must be an integer, found " + Describe(*value));
        // As a double: exact for every whole number a range holds, and outside every range for the rest.
        const double wide = value->is_number_unsigned() ? static_cast<double>(value->get<std::uint64_t>())
                                                        : static_cast<double>(value->get<std::int64_t>());
        if (!(wide >= range.min && wide <= range.max)) return Fail(path, OutOfRange(range, *value));
        out = static_cast<int>(wide);
        return true;
    }

    template <std::size_t N>
    bool Floats(const json& object, const std::string& prefix, std::string_view key, NumberRange range,
                std::array<float, N>& out) {
        const json* value = Array(object, prefix, key);
        if (value == nullptr) return false;
        const std::string path = Join(prefix, key);
        if (value->size() != N) {
            return Fail(path,
                        "must hold exactly " + std::to_string(N) + " numbers, found " + std::to_string(value->size()));
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!FloatValue((*value)[i], Indexed(path, i), range, out[i])) return false;
        }
        return true;
    }

    // Any finite float, for numbers whose caller checks a rule of its own (a point on the egg's shell).
    bool FloatValue(const json& value, const std::string& path, float& out) {
        if (!value.is_number()) return Fail(path, "must be a number, found " + Describe(value));
        const float narrowed = static_cast<float>(value.get<double>());
        if (!std::isfinite(narrowed)) return Fail(path, "must be a finite number, found " + value.dump());
        out = narrowed;
        return true;
    }

    bool Bool(const json& object, const std::string& prefix, std::string_view key, bool& out) {
        const json* value = Field(object, prefix, key);
        if (value == nullptr) return false;
        if (!value->is_boolean()) return Fail(Join(prefix, key), "must be true or false, found " + Describe(*value));
        out = value->get<bool>();
        return true;
    }

    bool String(const json& object, const std::string& prefix, std::string_view key, std::string& out) {
        const json* value = Field(object, prefix, key);
        if (value == nullptr) return false;
        if (!value->is_string()) return Fail(Join(prefix, key), "must be a string, found " + Describe(*value));
        out = value->get<std::string>();
        return true;
    }

    bool NonEmptyString(const json& object, const std::string& prefix, std::string_view key, std::string& out) {
        if (!String(object, prefix, key, out)) return false;
        if (out.find_first_not_of(" \t\r\n") == std::string::npos) return Fail(Join(prefix, key), "is empty");
        return true;
    }

    bool Color(const json& object, const std::string& prefix, std::string_view key, engine::Color& out) {
        std::string text;
        if (!String(object, prefix, key, text)) return false;
        const std::optional<engine::Color> color = ColorFromHex(text);
        if (!color) return Fail(Join(prefix, key), "must be a colour \"#rrggbb\", found " + Quoted(text));
        out = *color;
        return true;
    }

    template <class Enum, std::size_t N>
    bool Named(const json& object, const std::string& prefix, std::string_view key,
               const std::array<const char*, N>& names, Enum& out) {
        std::string text;
        if (!String(object, prefix, key, text)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                out = static_cast<Enum>(i);
                return true;
            }
        }
        return Fail(Join(prefix, key), "unknown value " + Quoted(text) + " (expected one of " + NameList(names) + ")");
    }

private:
    const std::string& fileName_;
    std::optional<ContentError> error_;
};

}  // namespace tarvokan::content
