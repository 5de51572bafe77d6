#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "gyms/GymInfo.h"

namespace tarvokan {

// The authored gym records, their explanation cards and the bar periods of the training loop.
struct GymContent {
    std::array<GymInfo, 4> gyms;              // indexed by GymType value
    std::array<std::string, 4> explanations;  // indexed by GymType value
    float maxGymTime = 5.0f;
    float maxDoubleSpeedTime = 1.0f;
};

// One line: "<file>: <field path>: <what is wrong>".
struct ContentError {
    std::string message;
};

// Reads and validates; on failure returns the error and no content.
std::variant<GymContent, ContentError> LoadGymContent(const std::filesystem::path& file);
std::variant<GymContent, ContentError> ParseGymContent(std::string_view jsonText, const std::string& fileNameForErrors);

}  // namespace tarvokan
