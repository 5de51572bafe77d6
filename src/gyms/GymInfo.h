#pragma once

#include "engine/Widget.h"
#include "gyms/GymType.h"

namespace tarvokan {

// The authored definition of one gym: its icon and the bases and exponents of its value and costs.
struct GymInfo {
    GymType gymType = GymType::Health;
    // The icon: a shape in the gym's colour.
    engine::Shape gymSprite = engine::Shape::Circle;
    engine::Color gymColor{};
    int baseGymStat = 1;
    float statScalingValue = 0.0f;
    int baseGymGoldCost = 1;
    float goldScalingValue = 0.0f;
    int baseGymFossilCost = 0;
    float fossilScalingValue = 0.0f;
};

}  // namespace tarvokan
