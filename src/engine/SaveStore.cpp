/*
 * Builds the typed reads and writes on the Find and Write that a concrete store supplies. Getters
 * go through FindTyped, which gives nothing for a missing or mistyped key, so both end in the
 * caller's fallback. Setters tag the value with its type, leave the unused number field at zero
 * and pass it to Write.
 */
#include "engine/SaveStore.h"

#include <array>
#include <cmath>

namespace tarvokan::engine {

namespace {
// Positions must follow the order of SaveType, because the enum value is the index and
// SaveTypeFromName casts the index back: DateTime is 4, and so is "datetime" here.
constexpr std::array<std::string_view, 6> kTypeNames = {"bool", "int", "float", "double", "datetime", "enum"};
}

std::string_view SaveTypeName(SaveType type) { return kTypeNames[static_cast<std::size_t>(type)]; }

// The match is exact, case included: "int" gives Int, "Int" gives nullopt.
std::optional<SaveType> SaveTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) return static_cast<SaveType>(i);
    }
    return std::nullopt;
}

std::optional<SaveValue> SaveStore::FindTyped(std::string_view key, SaveType type) const {
    std::optional<SaveValue> found = Find(key);
    // A missing key is normal and stays silent; only a type mismatch is reported.
    if (!found) return std::nullopt;
    // Related types are not converted either: a key written by SetInt reads as the fallback
    // through GetEnum, and a Float key does so through GetDouble.
    if (found->type != type) {
        Complain(key, "is stored with another type; reading the default");
        return std::nullopt;
    }
    return found;
}

bool SaveStore::GetBool(std::string_view key, bool fallback) const {
    const auto found = FindTyped(key, SaveType::Bool);
    return found ? found->integer != 0 : fallback;
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = FindTyped(key, SaveType::Int);
    return found ? static_cast<std::int32_t>(found->integer) : fallback;
}

float SaveStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = FindTyped(key, SaveType::Float);
    return found ? static_cast<float>(found->real) : fallback;
}

double SaveStore::GetDouble(std::string_view key, double fallback) const {
    const auto found = FindTyped(key, SaveType::Double);
    return found ? found->real : fallback;
}

UtcTime SaveStore::GetDateTime(std::string_view key, UtcTime fallback) const {
    const auto found = FindTyped(key, SaveType::DateTime);
    return found ? UtcTime{found->integer} : fallback;
}

std::int32_t SaveStore::GetEnum(std::string_view key, std::int32_t fallback) const {
    const auto found = FindTyped(key, SaveType::Enum);
    return found ? static_cast<std::int32_t>(found->integer) : fallback;
}

void SaveStore::SetBool(std::string_view key, bool value) { Write(key, SaveValue{SaveType::Bool, value ? 1 : 0, 0.0}); }

void SaveStore::SetInt(std::string_view key, std::int32_t value) { Write(key, SaveValue{SaveType::Int, value, 0.0}); }

bool SaveStore::SetFloat(std::string_view key, float value) {
    // Catches NaN and both infinities before Write is reached.
    if (!std::isfinite(value)) {
        Complain(key, "refused a non-finite float; the old value stays");
        return false;
    }
    // Widening to double is exact, so the narrowing in GetFloat gives back the same float.
    Write(key, SaveValue{SaveType::Float, 0, static_cast<double>(value)});
    return true;
}

bool SaveStore::SetDouble(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        Complain(key, "refused a non-finite double; the old value stays");
        return false;
    }
    Write(key, SaveValue{SaveType::Double, 0, value});
    return true;
}

void SaveStore::SetDateTime(std::string_view key, UtcTime value) {
    Write(key, SaveValue{SaveType::DateTime, value.millis, 0.0});
}

void SaveStore::SetEnum(std::string_view key, std::int32_t value) { Write(key, SaveValue{SaveType::Enum, value, 0.0}); }

}  // namespace tarvokan::engine
