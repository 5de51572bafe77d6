/*
 * Turns the stored keys into a line-based text export and reads such a text back into typed rows.
 * On the way out, CollectSaveRows gathers the values and FormatSaveTransfer writes a version line,
 * a format line, one line per key and a closing checksum. On the way in, ParseSaveTransfer takes
 * the same layout apart, testing the checksum before it reads any row and each row against the key
 * table. It stops at the first problem with a one-line message, and it leaves the store alone: the
 * caller gets the rows or the error.
 */
#include "core/SaveTransfer.h"

#include <nettle/sha2.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "core/SaveKeys.h"
#include "core/ShownText.h"

namespace tarvokan {

namespace {

using engine::SaveType;
using engine::SaveValue;

// The space at the end of each prefix belongs to it, so cutting the prefix off "format 2" leaves
// just "2" to parse.
constexpr std::string_view kMagic = "tarvokan-save ";
constexpr std::string_view kFormat = "format ";
constexpr std::string_view kChecksum = "sha256 ";
constexpr std::size_t kDigestHex = 2 * SHA256_DIGEST_SIZE;
// A value or key named in a message is cut here, so the message stays one short line.
constexpr std::size_t kShownBytes = 40;

// The digits are lower case, and the parser compares them as plain text: the same digest in
// capitals would not match.
std::string Sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    std::string hex;
    hex.reserve(kDigestHex);
    constexpr char kDigits[] = "0123456789abcdef";
    for (const std::uint8_t byte : digest) {
        // High half first: the byte 0xAF becomes "a", then "f".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xf]);
    }
    return hex;
}

// What the file held, safe in a one-line message.
std::string Shown(std::string_view text) { return QuotedShort(text, kShownBytes); }

std::string FormatReal(double value) {
    // The shortest text that reads back to the same double.
    char text[64];
    // No format or precision is given, which is what selects the shortest form; 64 bytes hold any
    // double in it, so the error code needs no test. Nothing ends the text with a null, hence the
    // length taken from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Must stay the inverse of ParseValue: whole numbers, flags and times (milliseconds) travel in
// `integer`, the two real types in `real`. A float is written with the digits of its double value,
// so 0.1f comes out as 0.10000000149011612, which ParseValue needs to accept it.
std::string FormatValue(const SaveValue& value) {
    switch (value.type) {
        case SaveType::Bool:
            return value.integer != 0 ? "true" : "false";
        case SaveType::Int:
        case SaveType::Enum:
            return std::to_string(value.integer);
        case SaveType::Float:
        case SaveType::Double:
            return FormatReal(value.real);
        case SaveType::DateTime:
            return engine::FormatIso8601(engine::UtcTime{value.integer});
    }
    return {};
}

// Succeeds only if the number takes up the entire text: "12x" stops at the x and gives nullopt, as
// do an empty text, a leading space or plus sign, and a value too large for Number. `format`
// matters for floating-point types only.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text, std::chars_format format = std::chars_format::general) {
    Number value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<Number>) {
        result = std::from_chars(text.data(), end, value, format);
    } else {
        result = std::from_chars(text.data(), end, value);
    }
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// The value text of a key read as its type; empty `why` when it reads.
std::optional<SaveValue> ParseValue(SaveType type, std::string_view text, std::string& why) {
    SaveValue value;
    value.type = type;
    switch (type) {
        case SaveType::Bool:
            if (text != "true" && text != "false") {
                why = Shown(text) + " is not true or false";
                return std::nullopt;
            }
            value.integer = text == "true" ? 1 : 0;
            return value;
        case SaveType::Int:
        case SaveType::Enum: {
            const std::optional<std::int32_t> number = ParseWhole<std::int32_t>(text);
            if (!number) {
                why = Shown(text) + " is not a whole number of 32 bits";
                return std::nullopt;
            }
            value.integer = *number;
            return value;
        }
        case SaveType::Float:
        case SaveType::Double: {
            const std::optional<double> number = ParseWhole<double>(text);
            // from_chars also reads "inf" and "nan", so a successful parse is not yet a finite
            // number.
            if (!number || !std::isfinite(*number)) {
                why = Shown(text) + " is not a finite number";
                return std::nullopt;
            }
            // A float key holds a single-precision value exactly; anything else was not written by us.
            if (type == SaveType::Float && (std::fabs(*number) > std::numeric_limits<float>::max() ||
                                            static_cast<double>(static_cast<float>(*number)) != *number)) {
                // The text 0.1 ends here, since narrowing and widening it gives
                // 0.10000000149011612; 0.5 survives the trip and passes. The magnitude is tested
                // first because casting a double beyond the float range is undefined.
                why = Shown(text) + " is not a single-precision number";
                return std::nullopt;
            }
            value.real = *number;
            return value;
        }
        case SaveType::DateTime: {
            const std::optional<engine::UtcTime> time = engine::ParseIso8601(text);
            if (!time) {
                why = Shown(text) + " is not a time like 2026-12-23T10:00:00.000Z";
                return std::nullopt;
            }
            value.integer = time->millis;
            return value;
        }
    }
    why = "unknown type";
    return std::nullopt;
}

// Returns the complaint, or an empty string when the value fits; both ends of the range are
// allowed. It relies on ParseValue having refused NaN, which would slip through both comparisons.
std::string RangeProblem(const SaveValue& value, const SaveKeyInfo& info, engine::UtcTime now) {
    if (value.type == SaveType::Bool) return {};
    const bool isReal = value.type == SaveType::Float || value.type == SaveType::Double;
    const double number = isReal ? value.real : static_cast<double>(value.integer);
    if (number < info.min || number > info.max) {
        return FormatValue(value) + " is outside " + FormatReal(info.min) + " to " + FormatReal(info.max);
    }
    // Done in whole milliseconds: with a limit of 366 days, a time exactly 366 days ahead still
    // passes and one millisecond more does not.
    if (value.type == SaveType::DateTime && info.maxMillisAfterOpen >= 0 &&
        value.integer - now.millis > info.maxMillisAfterOpen) {
        return FormatValue(value) + " is more than " + std::to_string(info.maxMillisAfterOpen / 86'400'000) +
               " days past the clock";
    }
    return {};
}

// The next line of `text` from `offset`, without its newline; false at the end or when the rest has none.
bool NextLine(std::string_view text, std::size_t& offset, std::string_view& line) {
    if (offset >= text.size()) return false;
    const std::size_t end = text.find('\n', offset);
    if (end == std::string_view::npos) return false;
    line = text.substr(offset, end - offset);
    offset = end + 1;
    return true;
}

// Starts from a fresh result, so rows read before the bad line are dropped and a failure never
// hands back half an import.
ParsedSaveTransfer Failed(std::string why) {
    ParsedSaveTransfer parsed;
    parsed.error = std::move(why);
    return parsed;
}

}  // namespace

// Rows come in key table order. A key the store has no value for is left out, and the parser does
// not demand that every key be present.
std::vector<SaveRow> CollectSaveRows(const engine::SaveStore& store) {
    std::vector<SaveRow> rows;
    for (const SaveKeyInfo& info : AllSaveKeys()) {
        if (const std::optional<SaveValue> value = store.Find(info.key)) rows.push_back({info.key, *value});
    }
    return rows;
}

// Writes the rows as given, without checking them. Keys and type names must contain no space,
// because the parser splits a line at its first two.
std::string FormatSaveTransfer(const std::vector<SaveRow>& rows, std::int32_t formatVersion) {
    std::string text = std::string(kMagic) + std::to_string(kSaveTransferVersion) + "\n";
    text += std::string(kFormat) + std::to_string(formatVersion) + "\n";
    for (const SaveRow& row : rows) {
        text += row.key;
        text += ' ';
        text += engine::SaveTypeName(row.value.type);
        text += ' ';
        text += FormatValue(row.value);
        text += '\n';
    }
    // The digest is taken before this line is appended, so it covers everything up to and
    // including the newline of the last row, the same bytes the parser hashes as `body`.
    text += std::string(kChecksum) + Sha256Hex(text) + "\n";
    return text;
}

ParsedSaveTransfer ParseSaveTransfer(std::string_view text, engine::UtcTime now) {
    if (text.empty()) return Failed("the file is empty");
    if (text.size() > kMaxSaveTransferBytes) {
        return Failed("the file is larger than " + std::to_string(kMaxSaveTransferBytes / 1024) +
                      " KB: not a save export");
    }

    // The layout version first: a later layout may check itself another way.
    std::size_t offset = 0;
    std::string_view line;
    // substr clamps on a line shorter than the prefix, so such a line simply compares unequal.
    if (!NextLine(text, offset, line) || line.substr(0, kMagic.size()) != kMagic) {
        return Failed("not a Tarvokan save export: the first line is not \"tarvokan-save " +
                      std::to_string(kSaveTransferVersion) + "\"");
    }
    const std::string_view versionText = line.substr(kMagic.size());
    const std::optional<int> version = ParseWhole<int>(versionText);
    if (!version || *version != kSaveTransferVersion) {
        return Failed("export version " + Shown(versionText) + " is not one this game reads (it reads " +
                      std::to_string(kSaveTransferVersion) + ")");
    }

    // Then the checksum over everything before its line, which must be the file's last.
    const std::size_t lastNewline = text.size() - 1;
    if (text[lastNewline] != '\n') return Failed("the file is cut short: it does not end with its checksum line");
    // Cannot wrap: the first line was found with its prefix, so the last newline has text before
    // it. For "a\nb\n" the last newline is at 3, the search from 2 finds 1, and the last line
    // starts at 2.
    const std::size_t lineStart = text.rfind('\n', lastNewline - 1);
    const std::size_t checksumStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    const std::string_view checksumLine = text.substr(checksumStart, lastNewline - checksumStart);
    // With nothing after the version line, the last line is the first one again and starts before
    // `offset`.
    if (checksumStart < offset || checksumLine.substr(0, kChecksum.size()) != kChecksum) {
        return Failed("the file is cut short: it does not end with its checksum line");
    }
    // Ends in a newline, so NextLine reaches each row, and leaves out the checksum line, which
    // would otherwise be read as a row.
    const std::string_view body = text.substr(0, checksumStart);
    if (checksumLine.substr(kChecksum.size()) != Sha256Hex(body)) {
        return Failed("the checksum does not match: the file was changed or damaged after it was written");
    }

    ParsedSaveTransfer parsed;
    // Counts as an editor does, for the messages: the format line is 2, and the loop adds one
    // before use, so the first row is 3.
    int lineNumber = 2;
    if (!NextLine(body, offset, line) || line.substr(0, kFormat.size()) != kFormat) {
        return Failed("line 2: expected \"format N\"");
    }
    const std::string_view formatText = line.substr(kFormat.size());
    const std::optional<std::int32_t> format = ParseWhole<std::int32_t>(formatText);
    if (!format || *format < 1) return Failed("line 2: save format " + Shown(formatText) + " is not a version");
    if (*format > kSaveFormatVersion) {
        return Failed("line 2: save format " + std::to_string(*format) + " is from a newer version of the game (" +
                      "this one reads up to " + std::to_string(kSaveFormatVersion) + ")");
    }
    // An older format is let through and reported to the caller, though its rows are still held to
    // the current key table.
    parsed.formatVersion = *format;

    // The views point into `text`, which outlives the set.
    std::set<std::string_view> seen;
    while (NextLine(body, offset, line)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::size_t firstSpace = line.find(' ');
        // Without the test, npos + 1 would wrap to 0 and the search would find nothing only by
        // luck of the line having no space.
        const std::size_t secondSpace =
            firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
        if (secondSpace == std::string_view::npos) return Failed(where + "expected a key, a type and a value");
        const std::string_view key = line.substr(0, firstSpace);
        const std::string_view typeName = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // Everything after the second space, further spaces included, so a stray extra word makes
        // the value fail to parse instead of being ignored.
        const std::string_view valueText = line.substr(secondSpace + 1);
        const SaveKeyInfo* info = FindSaveKey(key);
        if (info == nullptr) return Failed(where + "unknown key " + Shown(key));
        if (!seen.insert(key).second) return Failed(where + "key " + std::string(key) + " comes twice");
        // The table decides the type, and the file only has to agree; ParseValue is then given the
        // table's type.
        if (engine::SaveTypeFromName(typeName) != info->type) {
            return Failed(where + std::string(key) + " is a " + std::string(engine::SaveTypeName(info->type)) +
                          " key, found type " + Shown(typeName));
        }
        std::string why;
        const std::optional<SaveValue> value = ParseValue(info->type, valueText, why);
        if (!value) return Failed(where + std::string(key) + ": " + why);
        if (const std::string problem = RangeProblem(*value, *info, now); !problem.empty()) {
            return Failed(where + std::string(key) + ": " + problem);
        }
        parsed.rows.push_back({info->key, *value});
    }
    return parsed;
}

}  // namespace tarvokan
