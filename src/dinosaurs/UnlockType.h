#pragma once

#include <array>
#include <string_view>

namespace tarvokan {

// What unlocks a dinosaur; the dinosaur's unlockValue is the threshold of the matching counter.
enum class UnlockType {
    GymLevel = 0,    // the overall gym level
    PlayTime = 1,    // whole minutes played
    BattlesWon = 2,  // battles won
};

constexpr std::array<UnlockType, 3> kAllUnlockTypes = {UnlockType::GymLevel, UnlockType::PlayTime,
                                                       UnlockType::BattlesWon};

constexpr std::string_view UnlockTypeName(UnlockType type) {
    constexpr std::array<std::string_view, 3> kNames = {"GymLevel", "PlayTime", "BattlesWon"};
    return kNames[static_cast<std::size_t>(type)];
}

}  // namespace tarvokan
