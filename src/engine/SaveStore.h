#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/UtcTime.h"

namespace tarvokan::engine {

enum class SaveType { Bool, Int, Float, Double, DateTime, Enum };

std::string_view SaveTypeName(SaveType type);
std::optional<SaveType> SaveTypeFromName(std::string_view name);

// One stored value with its type. Integers (bool, int, enum, date-time millis) live in `integer`,
// floating values in `real`; a float is kept at single precision in `real`.
struct SaveValue {
    SaveType type = SaveType::Int;
    std::int64_t integer = 0;
    double real = 0.0;
};

// What the game says about one of its keys: the type it must have and the values it can compute with.
struct SaveKeyRule {
    SaveType type;
    // Least and greatest value, both allowed. Ints, enumerations, floats, doubles and date-times
    // (milliseconds since the epoch) compare as doubles, exactly for any bound within 53 bits; a bool
    // has no range.
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    // For a date-time: how far past the clock at open a stored value may lie, in milliseconds (one
    // later than that was written under a wrong clock); negative: no limit. Checked when a save is
    // opened, not on writes.
    std::int64_t maxMillisAfterOpen = -1;
};

// What the game says about its save file: the number in the file's header that marks it as the game's,
// the version of what its keys mean (a file of a newer version is refused, one of an older version is
// read and stamped anew), and the rule of each key it knows (nullopt: kept as found).
struct SaveKeySchema {
    std::int32_t applicationId = 0;
    std::int32_t formatVersion = 1;
    std::function<std::optional<SaveKeyRule>(std::string_view key)> ruleOf;

    std::optional<SaveKeyRule> RuleOf(std::string_view key) const { return ruleOf ? ruleOf(key) : std::nullopt; }
};

// The key-value store the game keeps its state in: typed values under string keys, each read with a
// default for a missing key. Writes may be buffered; Flush makes every write since the last flush
// durable as one unit (the frame loop flushes once at the end of each frame).
class SaveStore {
public:
    virtual ~SaveStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<SaveValue> Find(std::string_view key) const = 0;
    virtual void Write(std::string_view key, const SaveValue& value) = 0;
    virtual void Flush() = 0;
    // The format version the save had when it was opened: the schema's for a new save, an older
    // number for a save an older game made.
    virtual std::int32_t FormatVersionFound() const = 0;
    // The values written since the open have this version's meaning: the next flush stamps the save's
    // format current, in the same commit, so that a kill before it leaves a save that migrates again.
    virtual void StampCurrentFormat() = 0;
    // Empty while saving works; else why the last write or flush failed, for the player's notice.
    virtual std::string_view SaveFailure() const { return {}; }

    // A key stored with another type than asked for reads as the default, with one log line from the
    // caller's store, rather than reinterpreting its bits.
    bool GetBool(std::string_view key, bool fallback) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    double GetDouble(std::string_view key, double fallback) const;
    UtcTime GetDateTime(std::string_view key, UtcTime fallback) const;
    std::int32_t GetEnum(std::string_view key, std::int32_t fallback) const;

    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, std::int32_t value);
    // Non-finite numbers are refused (the old value stays): a NaN in a save poisons every load after it.
    bool SetFloat(std::string_view key, float value);
    bool SetDouble(std::string_view key, double value);
    void SetDateTime(std::string_view key, UtcTime value);
    void SetEnum(std::string_view key, std::int32_t value);

protected:
    // Told about refused writes and mistyped reads; the stores log them.
    virtual void Complain(std::string_view key, std::string_view what) const = 0;

private:
    std::optional<SaveValue> FindTyped(std::string_view key, SaveType type) const;
};

}  // namespace tarvokan::engine
