/*
 * Draws a dinosaur's state over its model and launches its popups from a pool. The level and
 * health refreshes copy current fields into widgets that may be absent, so they can be called at
 * any time. The popup methods first ask IsModelOnScreen, which also shields them from a missing
 * camera. Level and gym gains share one popup through activeLevelPopup: the first gain spawns it
 * and later ones update it while that pointer is set.
 */
#include "dinosaurs/Dinosaur.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "battles/HealthBar.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "engine/CanvasSize.h"
#include "ui/UIManager.h"

// What shows over a dinosaur: its level label and health bar, and the popups that rise from it.
namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

}  // namespace

void Dinosaur::RefreshInWorldHealthValue() {
    if (inWorldHealthBar == nullptr) return;
    // The bar takes a fraction, not points: 30 health of 120 gives 0.25. The division is done
    // before narrowing to float.
    inWorldHealthBar->SetHealth(static_cast<float>(currentHealth / currentStats.healthStat));
}

void Dinosaur::ToggleInWorldHealthBar(bool isShown) {
    if (inWorldHealthBar != nullptr) inWorldHealthBar->Owner().SetActive(isShown);
}

void Dinosaur::RefreshInWorldLevel() {
    if (inWorldLevelTMP == nullptr) return;
    // Levels count from zero inside and from one on screen, so level 0 reads "Lvl. 1". A negative
    // result from a failed format becomes length 0, which gives an empty label.
    const int written = std::snprintf(labelBuffer_.data(), labelBuffer_.size(), "Lvl. %d", currentLevel + 1);
    inWorldLevelTMP->SetText(std::string_view(labelBuffer_.data(), static_cast<std::size_t>(std::max(written, 0))));
    inWorldLevelTMP->color = currentLevel == maxLevel ? kMaxLevelColor : kLevelColor;
}

// Tests the model's origin alone, so a model whose edge is visible but whose origin is outside the
// canvas counts as off screen.
bool Dinosaur::IsModelOnScreen() const {
    const engine::Camera* camera = scene_.gameplayManager->mainCam;
    if (camera == nullptr || !camera->enabled || !Owner().ActiveInHierarchy()) return false;
    const glm::vec3 position = Owner().WorldPosition();
    const glm::vec3 toModel = position - camera->Owner().WorldPosition();
    // A dot product of zero or less puts the point level with or behind the camera, where a
    // projection could still land inside the canvas bounds.
    if (toModel.x * camera->Forward().x + toModel.y * camera->Forward().y + toModel.z * camera->Forward().z <= 0.0f) {
        return false;
    }
    const glm::vec2 screen = camera->WorldToScreen(position);
    return screen.x >= 0.0f && screen.x <= kCanvasWidth && screen.y >= 0.0f && screen.y <= kCanvasHeight;
}

void Dinosaur::SpawnXPPopup(double xpGained, bool isLevelUp) {
    if (!IsModelOnScreen()) return;
    engine::SceneObject* item = scene_.pool.Spawn("XPPopup", Owner().WorldPosition(), glm::vec3(0.0f), nullptr);
    if (item == nullptr) return;
    if (auto* popup = item->GetComponent<XPPopup>()) popup->UpdateAndLaunch(xpGained, isLevelUp);
    lastXpPopupTime = scene_.clock.Time();
}

// Uses mainCam unchecked, so callers must have passed IsModelOnScreen first. The popup is placed
// in screen coordinates under a canvas, unlike the XP popup, which is placed in the world.
LevelUpPopup* Dinosaur::SpawnLevelPopupItem() {
    const glm::vec2 screen = scene_.gameplayManager->mainCam->WorldToScreen(Owner().WorldPosition());
    engine::SceneObject* item =
        scene_.pool.Spawn("LevelPopup", glm::vec3(screen, 0.0f), glm::vec3(0.0f), scene_.uiManager->InWorldHealthCanvas);
    if (item == nullptr) return nullptr;
    return item->GetComponent<LevelUpPopup>();
}

void Dinosaur::SpawnLevelUpPopup(const StatGroup& addedStatGroup) {
    if (!IsModelOnScreen() || scene_.gameplayManager->disableOption4) return;
    if (scene_.uiManager->battleCanvas != nullptr && scene_.uiManager->battleCanvas->enabled) return;
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->UpdateDinoLevelUP(addedStatGroup);
        return;
    }
    activeLevelPopup = SpawnLevelPopupItem();
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->DinoLevelUp(addedStatGroup, *this);
        // Heard with the popup only: a dinosaur off screen, or with the popups switched off, levels quietly.
        scene_.audio.PlaySound("MiscUI", "LevelUp", 0.8f);
    }
}

// ImproveStat returns before this call during a battle, so the battle canvas isn't tested here.
void Dinosaur::SpawnGymLevelPopup(double value, int statInt) {
    if (!IsModelOnScreen() || scene_.gameplayManager->disableOption4) return;
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->UpdateGymLevelUP(value, statInt);
        return;
    }
    activeLevelPopup = SpawnLevelPopupItem();
    if (activeLevelPopup != nullptr) activeLevelPopup->GymLevelUp(value, statInt, *this);
}

}  // namespace tarvokan
