#pragma once

#include <array>
#include <string_view>

namespace tarvokan {

// Also the prefixes of the gyms' save keys ("IncomegymLevel").
enum class GymType { Health = 0, Attack = 1, Special = 2, Income = 3 };

constexpr std::array<GymType, 4> kAllGymTypes = {GymType::Health, GymType::Attack, GymType::Special, GymType::Income};

constexpr std::string_view GymTypeName(GymType type) {
    constexpr std::array<std::string_view, 4> kNames = {"Health", "Attack", "Special", "Income"};
    return kNames[static_cast<std::size_t>(type)];
}

}  // namespace tarvokan
