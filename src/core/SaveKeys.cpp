#include "core/SaveKeys.h"

#include <cstdint>
#include <limits>

#include "dinosaurs/DinoType.h"
#include "gyms/GymType.h"

namespace tarvokan {

namespace {

using engine::SaveType;

// The bounds keep every formula of the game a finite double with the shipped content. The steepest is
// a gym's gold cost, base x (level + 2) ^ ((floor((level + 2) / 5) + 1) ^ 0.6): about 5e199 at gym level
// 4000, where a gym's stat (exponent up to 0.5) is about 1e103 and the experience of a fill (0.45, of the
// overall level, a quarter of the four gyms' sum) about 1e73; near 7400 the cost would pass the largest
// double. A dinosaur's experience to the next level, 14 x (level + 1) ^ ((floor((level + 1) / 10) + 1) ^
// 0.35), is about 1e127 at the last level of 10000 prestiges (100009) and infinite near a million. Its
// stats, gym stat x prestige factor (about 0.5 x prestiges^2) x (level + 1), stay near 1e116, so gold
// earned per tick times any absence fits far below the stash bound of 1e300. Counts enter no power:
// a billion leaves room in an int for the "+1" of the next one.
constexpr double kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr double kMinInt32 = std::numeric_limits<std::int32_t>::min();

std::vector<SaveKeyInfo> BuildKeyTable() {
    std::vector<SaveKeyInfo> keys = {
        // Any storable time, but not more than a year past the clock: a later one was saved under a
        // wrong clock and would give nothing offline for that long.
        {"savedDateTime", SaveType::DateTime, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
         kMaxSavedTimeAhead},
        // Seconds; any finite float.
        {"totalPlayTime", SaveType::Float, 0.0, std::numeric_limits<float>::max()},
        {"goldStash", SaveType::Double, 0.0, kMaxStash},
        {"fossilStash", SaveType::Double, 0.0, kMaxStash},
        {"numHealthPotions", SaveType::Int, 0.0, kMaxCount},
        {"numDamagePotions", SaveType::Int, 0.0, kMaxCount},
        {"numEnergyPotions", SaveType::Int, 0.0, kMaxCount},
    };
    for (GymType gym : kAllGymTypes) {
        keys.push_back({std::string(GymTypeName(gym)) + "gymLevel", SaveType::Int, 0.0, kMaxGymLevel});
    }
    keys.push_back({"battlesWon", SaveType::Int, 0.0, kMaxCount});
    keys.push_back({"numEggsHatched", SaveType::Int, 0.0, kMaxCount});
    for (DinoType dino : kAllDinoTypes) {
        const std::string prefix(DinoTypeName(dino));
        keys.push_back({prefix + "isUnlocked", SaveType::Bool});
        keys.push_back({prefix + "missingHealth", SaveType::Double, 0.0, kMaxStash});
        // Experience beyond the next level-up stays: bounded only by what a sum can hold.
        keys.push_back({prefix + "currentXP", SaveType::Double, 0.0, kMaxStash});
        // The absolute bound: a level above what the dinosaur's prestiges allow is the game's to lower.
        keys.push_back({prefix + "currentLevel", SaveType::Int, 0.0, kMaxDinoLevel});
        keys.push_back({prefix + "numPrestiges", SaveType::Int, 0.0, kMaxPrestiges});
        keys.push_back({prefix + "campaignBattlesCompleted", SaveType::Int, 0.0, kMaxCount});
    }
    // Any 32-bit step loads: one outside the known steps is the tutorial's to handle, not damage to the file.
    keys.push_back({"activeTutorialStep", SaveType::Enum, kMinInt32, kMaxInt32});
    for (const char* setting :
         {"isMusicMuted", "isSoundMuted", "isOption3Disabled", "isOption4Disabled", "isVibrationsDisabled"}) {
        keys.push_back({setting, SaveType::Bool});
    }
    return keys;
}

}  // namespace

const std::vector<SaveKeyInfo>& AllSaveKeys() {
    static const std::vector<SaveKeyInfo> kKeys = BuildKeyTable();
    return kKeys;
}

const SaveKeyInfo* FindSaveKey(std::string_view key) {
    for (const SaveKeyInfo& info : AllSaveKeys()) {
        if (info.key == key) return &info;
    }
    return nullptr;
}

engine::SaveKeySchema GameSaveSchema() { return {kSaveApplicationId, kSaveFormatVersion, GameSaveKeyRule}; }

std::optional<engine::SaveKeyRule> GameSaveKeyRule(std::string_view key) {
    const SaveKeyInfo* info = FindSaveKey(key);
    if (info == nullptr) return std::nullopt;
    return info->Rule();
}

}  // namespace tarvokan
