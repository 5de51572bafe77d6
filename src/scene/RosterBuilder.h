#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

namespace engine {
class Animator;
}  // namespace engine
class Dinosaur;
class DinoInteractAnims;

// A dinosaur model's animation controller: the gym activities (each using the equipment once, at its
// moment of use; a punch also hitting the shared bag), the equipment's own uses, the combat triggers
// and "stopInteract" back to the resting state. The showcase's dinosaurs use it too.
void BuildDinoAnimator(engine::Animator& animator, Dinosaur& dinosaur, DinoInteractAnims& hooks);

// The roster node "Dinosaurs" under the world with its DinoManager and one dinosaur object per roster
// entry of the content, named after its DinoType and standing at its home place in the open middle of
// the gym room. Sets scene.dinoManager. Runs after the gyms are built and before the battle and
// tutorial managers: creation order is the order of the save subscriptions.
void BuildRoster(Scene& scene);

// Each dinosaur's level label under the UI manager's InWorldHealthCanvas ("dinosaurs.<DinoType>.inWorldLevelTMP").
// Runs once that canvas exists. (The health bars are world objects made with the roster.)
void BuildRosterWidgets(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
