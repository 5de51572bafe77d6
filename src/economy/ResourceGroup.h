#pragma once

namespace tarvokan {

// Gold and fossils: a delta to add, or the totals of the stash.
struct ResourceGroup {
    ResourceGroup(double newGoldValue, double newFossilValue) : goldValue(newGoldValue), fossilValue(newFossilValue) {}
    double goldValue;
    double fossilValue;
};

enum class PotionType { Health = 0, Energy = 1, Damage = 2 };

}  // namespace tarvokan
