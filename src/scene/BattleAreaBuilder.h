#pragma once

namespace tarvokan {

class Scene;

// The battle area under the "BattleArea" node: the battle camera, the player's and the enemy's spots,
// the enemy dinosaurs standing (inactive) at theirs, and the "Battle" collider a tap must hit.
void BuildBattleArea(Scene& scene);

}  // namespace tarvokan
