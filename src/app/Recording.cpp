/*
 * Turns save rows, and the names of lifecycle changes and ad failures, into a recording's text,
 * and reads rows and lifecycle names back. ReadSaveRows takes rows out of a store and FormatRow
 * writes each as key, type and value with single spaces between. ParseRow goes the other way: it
 * cuts at the first two spaces, undoes the key's escapes, looks up the type and lets that type
 * decide how the value is read. Nothing here keeps state between calls.
 */
#include "app/Recording.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/SaveKeys.h"

namespace tarvokan::app {

namespace {

// A raw space would end the key early in ParseRow, and a raw '%' would be taken for the start of
// an escape.
bool NeedsEscape(unsigned char byte) { return byte <= 0x20 || byte >= 0x7f || byte == '%'; }

// Takes both cases, though FormatRow writes lower case; -1 marks anything that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes FormatRow's escapes: "a%20b" becomes "a b". A '%' without two hex digits after it refuses
// the whole key.
std::optional<std::string> DecodeKey(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        // Both digits must exist: "%4" stops here (0 + 2 >= 2), while "%41" goes on (2 < 3).
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    return key;
}

// The number must fill the whole text, so "12x" and "12 " fail. `value` may already hold the 12 by
// then: use it only after true.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

std::vector<RecordedRow> ReadSaveRows(const engine::SaveStore& store) {
    std::vector<RecordedRow> rows;
    for (const SaveKeyInfo& info : AllSaveKeys()) {
        // A key the store does not hold gives no row, so the result can be shorter than the table.
        if (const std::optional<engine::SaveValue> value = store.Find(info.key)) rows.push_back({info.key, *value});
    }
    return rows;
}

// Needs its own overload: 0.1f is "0.1" as a float, but 0.10000000149011612 once widened to
// double.
std::string ExactText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ExactText(double value) {
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so 32 always suffice. to_chars
    // writes no terminator; the length comes from `ptr`.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatRow(const RecordedRow& row) {
    std::string text;
    for (const char c : row.key) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            static constexpr char kHex[] = "0123456789abcdef";
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    text += ' ';
    text += engine::SaveTypeName(row.value.type);
    text += ' ';
    switch (row.value.type) {
    case engine::SaveType::Float:
    case engine::SaveType::Double: text += ExactText(row.value.real); break;
    default: text += std::to_string(row.value.integer); break;
    }
    return text;
}

namespace {

// The value of a row of `value.type` from its text; false with `error` set when it does not fit the type.
bool ParseRowValue(std::string_view valueText, engine::SaveValue& value, std::string& error) {
    switch (value.type) {
    case engine::SaveType::Bool:
        if (valueText != "0" && valueText != "1") {
            error = "a bool row holds 0 or 1";
            return false;
        }
        value.integer = valueText == "1" ? 1 : 0;
        break;
    case engine::SaveType::Int:
    case engine::SaveType::Enum: {
        // Parsed at 32 bits so that 2147483648 fails as out of range.
        std::int32_t whole = 0;
        if (!ParseNumber(valueText, whole)) {
            error = "an int row holds a whole number from -2147483648 to 2147483647";
            return false;
        }
        value.integer = whole;
        break;
    }
    case engine::SaveType::DateTime:
        if (!ParseNumber(valueText, value.integer)) {
            error = "a datetime row holds whole milliseconds since 1970";
            return false;
        }
        break;
    case engine::SaveType::Float: {
        float single = 0.0f;
        // from_chars also reads "inf" and "nan", which the finite check turns away.
        if (!ParseNumber(valueText, single) || !std::isfinite(single)) {
            error = "a float row holds a finite number";
            return false;
        }
        value.real = single;
        break;
    }
    case engine::SaveType::Double:
        if (!ParseNumber(valueText, value.real) || !std::isfinite(value.real)) {
            error = "a double row holds a finite number";
            return false;
        }
        break;
    }
    return true;
}

}  // namespace

std::optional<RecordedRow> ParseRow(std::string_view text, std::string& error) {
    const std::size_t firstSpace = text.find(' ');
    const std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : text.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos) {
        error = "a row is KEY TYPE VALUE";
        return std::nullopt;
    }
    const std::string_view keyText = text.substr(0, firstSpace);
    const std::string_view typeText = text.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // Takes the rest of the line, so a third space lands in the value and makes it fail. In
    // "goldStash double 120.5" the spaces are at 9 and 16, and the value starts at 17.
    const std::string_view valueText = text.substr(secondSpace + 1);
    RecordedRow row;
    const std::optional<std::string> key = DecodeKey(keyText);
    // The limit counts decoded bytes; escaped, a key may take three times as many characters.
    if (!key || key->empty() || key->size() > kMaxRecordedKeyBytes) {
        error = "a row's key must be 1 to " + std::to_string(kMaxRecordedKeyBytes) + " bytes, with %HH escapes only";
        return std::nullopt;
    }
    row.key = *key;
    const std::optional<engine::SaveType> type = engine::SaveTypeFromName(typeText);
    if (!type) {
        error = "unknown row type \"" + std::string(typeText.substr(0, 20)) + "\"";
        return std::nullopt;
    }
    row.value.type = *type;
    // ParseRowValue picks its rule by `row.value.type`, so the type must be set first.
    if (!ParseRowValue(valueText, row.value, error)) return std::nullopt;
    return row;
}

std::string_view LifecycleName(Scene::Lifecycle change) {
    switch (change) {
    case Scene::Lifecycle::FocusLost: return "focus-lost";
    case Scene::Lifecycle::FocusGained: return "focus-gained";
    case Scene::Lifecycle::Paused: return "paused";
    case Scene::Lifecycle::Resumed: return "resumed";
    }
    return "focus-lost";
}

// Searches LifecycleName's own spellings, so the two directions cannot drift apart. A new change
// needs a case there and a place in this list.
std::optional<Scene::Lifecycle> LifecycleFromName(std::string_view name) {
    for (const Scene::Lifecycle change : {Scene::Lifecycle::FocusLost, Scene::Lifecycle::FocusGained,
                                          Scene::Lifecycle::Paused, Scene::Lifecycle::Resumed}) {
        if (LifecycleName(change) == name) return change;
    }
    return std::nullopt;
}

std::string_view AdFailureName(HouseAdFailure failure) {
    switch (failure) {
    case HouseAdFailure::None: return "none";
    case HouseAdFailure::Load: return "load";
    case HouseAdFailure::Display: return "display";
    }
    return "none";
}

}  // namespace tarvokan::app
