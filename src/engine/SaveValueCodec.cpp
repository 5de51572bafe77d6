/*
 * Reads one SQLite column as a typed SaveValue and puts into words why a value is refused.
 * DecodeValue checks how the row stores the column, reads it, then passes the result through
 * ProblemWithValue, so a value it returns already meets its type's limits. ProblemWithRange is a
 * separate step that holds a value against the rule of its key. Bools, ints, enums and date-times
 * travel in `integer`, floats and doubles in `real`. An empty problem text means the value passed.
 */
#include "engine/SaveValueCodec.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvokan::engine::savefile {

namespace {

// The date-times the text form can hold: four-digit years.
constexpr std::int64_t kMinStorableMillis =
    std::chrono::sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count() * std::int64_t{86'400'000};
// One millisecond before the year 10000 begins, so 9999-12-31T23:59:59.999 is the last moment
// accepted.
constexpr std::int64_t kMaxStorableMillis =
    (std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch().count()) * std::int64_t{86'400'000} - 1;

bool IsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The cast is tested too: 1e300 is finite as a double but has no finite float.
bool IsStorableFloat(double value) { return std::isfinite(value) && std::isfinite(static_cast<float>(value)); }

std::string FormatNumber(double value) {
    // Ten significant digits need at most 17 characters (sign, digits, point, exponent such as
    // e+308), so 32 cannot cut the text short.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxLength = 80;
    std::string out;
    for (const char c : text.substr(0, kMaxLength)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
        // non-ASCII letter would turn into a question mark.
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    }
    if (text.size() > kMaxLength) out.append("...");
    return out;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    // The byte count is asked for after the text, because fetching the text may convert the column
    // and change its length. The view points into the statement's own memory and ends with the
    // next step, reset or finalize.
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string_view ProblemWithValue(const SaveValue& value) {
    switch (value.type) {
        case SaveType::Bool:
            return value.integer == 0 || value.integer == 1 ? "" : "a bool that is neither 0 nor 1";
        case SaveType::Int:
        case SaveType::Enum:
            return IsInt32(value.integer) ? "" : "a number outside 32 bits";
        case SaveType::Float:
            return IsStorableFloat(value.real) ? "" : "a float that is not finite";
        case SaveType::Double:
            return std::isfinite(value.real) ? "" : "a double that is not finite";
        case SaveType::DateTime:
            return value.integer >= kMinStorableMillis && value.integer <= kMaxStorableMillis
                       ? ""
                       : "a date-time outside the years 0000-9999";
    }
    return "an unknown type";
}

std::string ProblemWithRange(const SaveValue& value, const SaveKeyRule& rule, std::optional<UtcTime> openedAt) {
    // A bool has no range: ProblemWithValue already limits it to 0 and 1.
    if (value.type == SaveType::Bool) return {};
    const bool isReal = value.type == SaveType::Float || value.type == SaveType::Double;
    // Date-times within the storable years stay far below 2^53 in magnitude, so the conversion to
    // double loses nothing.
    const double number = isReal ? value.real : static_cast<double>(value.integer);
    // Both bounds are inclusive. A NaN compares false with each and would pass, so
    // ProblemWithValue has to come first.
    if (number < rule.min || number > rule.max) {
        const std::string shown = value.type == SaveType::DateTime ? FormatIso8601(UtcTime{value.integer})
                                  : isReal                         ? FormatNumber(value.real)
                                                                   : std::to_string(value.integer);
        return shown + ", outside " + FormatNumber(rule.min) + " to " + FormatNumber(rule.max);
    }
    // A negative limit switches this check off, as does a missing `openedAt`. With a limit of
    // 172'800'000 (2 days), a value exactly that far ahead passes and one millisecond more is
    // refused.
    if (openedAt && value.type == SaveType::DateTime && rule.maxMillisAfterOpen >= 0 &&
        value.integer - openedAt->millis > rule.maxMillisAfterOpen) {
        return FormatIso8601(UtcTime{value.integer}) + ", more than " +
               std::to_string(rule.maxMillisAfterOpen / 86'400'000) + " days past the clock";
    }
    return {};
}

std::optional<SaveValue> DecodeValue(SaveType type, sqlite3_stmt* row, int column, std::string& why) {
    // Asked before any value is fetched, since a fetch may convert the column. Without the storage
    // checks SQLite would convert silently, and text such as "abc" would read as the integer 0.
    const int storage = sqlite3_column_type(row, column);
    SaveValue value;
    value.type = type;
    switch (type) {
        case SaveType::Bool:
        case SaveType::Int:
        case SaveType::Enum:
            if (storage != SQLITE_INTEGER) {
                why = "is not stored as an integer";
                return std::nullopt;
            }
            value.integer = sqlite3_column_int64(row, column);
            break;
        case SaveType::Float:
        case SaveType::Double:
            // A whole number may be stored as an integer; sqlite3_column_double converts it.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
                why = "is not stored as a number";
                return std::nullopt;
            }
            value.real = sqlite3_column_double(row, column);
            // Rounds to the nearest float, so 0.1 becomes about 0.1000000015, the value a float
            // field holds. A number too large for a float is left alone here and refused by
            // ProblemWithValue below.
            if (type == SaveType::Float && IsStorableFloat(value.real)) {
                value.real = static_cast<double>(static_cast<float>(value.real));
            }
            break;
        case SaveType::DateTime: {
            if (storage != SQLITE_TEXT) {
                why = "is not stored as text";
                return std::nullopt;
            }
            const std::optional<UtcTime> time = ParseIso8601(ColumnText(row, column));
            if (!time) {
                why = "holds a date-time that does not read as YYYY-MM-DDTHH:MM:SS.mmmZ";
                return std::nullopt;
            }
            value.integer = time->millis;
            break;
        }
    }
    const std::string_view problem = ProblemWithValue(value);
    if (!problem.empty()) {
        why = "holds ";
        why.append(problem);
        return std::nullopt;
    }
    return value;
}

}  // namespace tarvokan::engine::savefile
