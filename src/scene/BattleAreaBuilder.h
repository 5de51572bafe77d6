#pragma once

namespace tarvokan {

class Scene;

// The battle area under the "BattleArea" node: the battle camera, the arena it looks at (a sand
// clearing in the jungle), the player's and the enemy's spots, the enemy dinosaurs standing (inactive)
// at theirs, the "Battle" collider a tap must hit, and the pooled hit bursts, one item name for every
// effect the content names.
void BuildBattleArea(Scene& scene);

}  // namespace tarvokan
