#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SaveStore.h"

namespace tarvokan {

// The bounds of the key table, for code that must keep its values inside them (a write outside is
// refused by the store). SaveKeys.cpp says beside each key why its bound is where it is.
inline constexpr double kMaxStash = 1e300;                              // gold, fossils, experience, missing health
inline constexpr int kMaxGymLevel = 4000;                               // any one gym
inline constexpr int kMaxPrestiges = 10000;                             // any one dinosaur
inline constexpr int kMaxDinoLevel = 10 * kMaxPrestiges + 9;            // the last level of the most prestiges
inline constexpr int kMaxCount = 1'000'000'000;                         // potions, battles, eggs
inline constexpr std::int64_t kMaxSavedTimeAhead = 366LL * 86'400'000;  // ms a saved time may lie past the clock

struct SaveKeyInfo {
    std::string key;
    engine::SaveType type;
    // The values the game can compute with, both ends allowed (see engine::SaveKeyRule).
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    // For a date-time: milliseconds a stored value may lie past the clock at open; negative: any.
    std::int64_t maxMillisAfterOpen = -1;

    engine::SaveKeyRule Rule() const { return engine::SaveKeyRule{type, min, max, maxMillisAfterOpen}; }
};

// Every key the game reads or writes, with its type and range; per-gym and per-dinosaur keys are
// spelled out.
const std::vector<SaveKeyInfo>& AllSaveKeys();
const SaveKeyInfo* FindSaveKey(std::string_view key);
// The game's schema for the save store: the rule of a key of the table, nullopt for any other key.
std::optional<engine::SaveKeyRule> GameSaveKeyRule(std::string_view key);

// The header number that marks a file as this game's save ('TARK').
inline constexpr std::int32_t kSaveApplicationId = 0x5441524B;
// The version of what the keys mean, stamped into every save; raised when an older save needs bringing up
// to date. 2: the tutorial runs for players, and its stored step may hold any 32-bit value.
inline constexpr std::int32_t kSaveFormatVersion = 2;
// All the save store needs to know of the game's save.
engine::SaveKeySchema GameSaveSchema();

}  // namespace tarvokan
