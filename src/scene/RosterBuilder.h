#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The roster node "Dinosaurs" under the world with its DinoManager and one dinosaur object per roster
// entry of the content, named after its DinoType and standing at its home place in the open middle of
// the gym room. Sets scene.dinoManager. Runs after the gyms are built and before the battle and
// tutorial managers: creation order is the order of the save subscriptions.
void BuildRoster(Scene& scene);

// Each dinosaur's level label under the UI manager's InWorldHealthCanvas ("dinosaurs.<DinoType>.inWorldLevelTMP").
// Runs once that canvas exists. (The health bars are world objects made with the roster.)
void BuildRosterWidgets(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
