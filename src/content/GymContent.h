#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gyms/GymInfo.h"

namespace tarvokan {

// One piece of the room's equipment as content tunes it: the steps it runs, the trigger it gives the
// dinosaur and the pooled item it hands over. The room builds the pieces themselves.
struct EquipmentInfo {
    std::string name;                 // one of kEquipmentNames
    std::uint32_t interactTypes = 0;  // GymInteractable flags
    std::string dinoAnimTriggerName;  // may be empty
    std::string itemToSpawn;          // empty, or one of kHeldItemNames
};

// Which equipment a dinosaur kind uses in the gym.
struct DinoEquipment {
    std::string dinoType;   // a DinoType name
    std::string equipment;  // an EquipmentInfo name
};

// The pieces the room builds, and the pooled items equipment can hand over.
inline constexpr std::array<std::string_view, 4> kEquipmentNames = {"punchingBag", "dumbbell", "crystal", "mineCart"};
inline constexpr std::array<std::string_view, 1> kHeldItemNames = {"Dumbbell"};

// The authored gym records, their explanation cards and the bar periods of the training loop.
struct GymContent {
    std::array<GymInfo, 4> gyms;              // indexed by GymType value
    std::array<std::string, 4> explanations;  // indexed by GymType value
    float maxGymTime = 5.0f;  // seconds of game time one fill of the experience bar takes
    float maxDoubleSpeedTime = 1.0f;  // seconds one tap's double speed lasts
    // Every piece of kEquipmentNames once, or none when the file tunes no equipment.
    std::vector<EquipmentInfo> equipment;
    // At most one entry per kind; a kind not listed uses no equipment.
    std::vector<DinoEquipment> dinoEquipment;

    const EquipmentInfo* FindEquipment(std::string_view name) const {
        for (const EquipmentInfo& info : equipment) {
            if (info.name == name) return &info;
        }
        return nullptr;
    }
};

// One line: "<file>: <field path>: <what is wrong>".
struct ContentError {
    std::string message;
};

// Reads and validates; on failure returns the error and no content.
std::variant<GymContent, ContentError> LoadGymContent(const std::filesystem::path& file);
std::variant<GymContent, ContentError> ParseGymContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
