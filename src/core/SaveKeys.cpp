#include "core/SaveKeys.h"

#include <cstdint>
#include <limits>

#include "dinosaurs/DinoType.h"
#include "gyms/GymType.h"

namespace tarvokan {

namespace {

using engine::SaveType;

std::vector<SaveKeyInfo> BuildKeyTable() {
    std::vector<SaveKeyInfo> keys = {
        {"savedDateTime", SaveType::DateTime},
        {"totalPlayTime", SaveType::Float},
        {"goldStash", SaveType::Double},
        {"fossilStash", SaveType::Double},
        {"numHealthPotions", SaveType::Int},
        {"numDamagePotions", SaveType::Int},
        {"numEnergyPotions", SaveType::Int},
    };
    for (GymType gym : kAllGymTypes) keys.push_back({std::string(GymTypeName(gym)) + "gymLevel", SaveType::Int});
    keys.push_back({"battlesWon", SaveType::Int});
    keys.push_back({"numEggsHatched", SaveType::Int});
    for (DinoType dino : kAllDinoTypes) {
        const std::string prefix(DinoTypeName(dino));
        keys.push_back({prefix + "isUnlocked", SaveType::Bool});
        keys.push_back({prefix + "missingHealth", SaveType::Double});
        keys.push_back({prefix + "currentXP", SaveType::Double});
        keys.push_back({prefix + "currentLevel", SaveType::Int});
        keys.push_back({prefix + "numPrestiges", SaveType::Int});
        keys.push_back({prefix + "campaignBattlesCompleted", SaveType::Int});
    }
    // Any 32-bit step loads: one outside the known steps is the tutorial's to handle, not damage to the file.
    keys.push_back({"activeTutorialStep", SaveType::Enum, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()});
    for (const char* setting : {"isMusicMuted", "isSoundMuted", "isOption3Disabled", "isOption4Disabled",
                                "isVibrationsDisabled"}) {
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

}  // namespace tarvokan
