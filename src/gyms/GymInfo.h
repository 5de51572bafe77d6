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
    int baseGymStat = 1;  // stat value per unit of the progression formula (its base)
    float statScalingValue = 0.0f;  // the formula's exponent power for the stat: the higher, the steeper
    int baseGymGoldCost = 1;  // gold per unit of the formula for the price
    float goldScalingValue = 0.0f;  // the formula's exponent power for the gold price
    int baseGymFossilCost = 0;  // fossils per unit of the formula, on the levels priced in fossils
    float fossilScalingValue = 0.0f;  // the formula's exponent power for the fossil price
};

}  // namespace tarvokan
