/*
 * Keeps a bar's health share within 0..1 and puts the bar on the gym overlay's list while it is
 * enabled. With no UI manager or no health canvas, enabling and disabling do nothing.
 */
#include "battles/HealthBar.h"

#include <algorithm>

#include "battles/UIHealthBars.h"
#include "core/Scene.h"
#include "ui/UIManager.h"

namespace tarvokan {

void HealthBar::SetHealth(float newHealthPercentage) {
    healthPercentage = std::clamp(newHealthPercentage, 0.0f, 1.0f);
}

UIHealthBars* HealthBar::FindOverlay() const {
    if (scene_.uiManager == nullptr || scene_.uiManager->InWorldHealthCanvas == nullptr) return nullptr;
    return scene_.uiManager->InWorldHealthCanvas->GetComponent<UIHealthBars>();
}

void HealthBar::OnEnable() {
    if (UIHealthBars* overlay = FindOverlay()) overlay->Register(*this);
}

void HealthBar::OnDisable() {
    if (UIHealthBars* overlay = FindOverlay()) overlay->Unregister(*this);
}

}  // namespace tarvokan
