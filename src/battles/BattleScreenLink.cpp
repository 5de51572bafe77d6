/*
 * Passes display requests of the battle on to the battle UI, its two health bars and the popup
 * pool. It keeps no battle state and asks the battle manager whether the outcome is decided. After
 * that, previews and positive damage counters are dropped, while confirmed hits and popups still
 * get through, so the killing blow can be seen. A missing bar or completion card makes its call do
 * nothing.
 */
#include "battles/BattleScreenLink.h"

#include "battles/BattleCompleteUI.h"
#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "battles/DamagePopup.h"
#include "battles/PreviewHealthBar.h"
#include "core/Scene.h"

namespace tarvokan {

BattleScreenLink::BattleScreenLink(engine::SceneObject& owner, Scene& scene, BattleUI& battleUI)
    : Component(owner), scene_(scene), battleUI_(battleUI) {}

PreviewHealthBar* BattleScreenLink::Bar(BattleBar bar) const {
    // Either pointer may be null, so callers test the result before using it.
    return bar == BattleBar::Player ? battleUI_.playerHealthBar : battleUI_.enemyHealthBar;
}

void BattleScreenLink::SetupBattleUI(Dinosaur& playerDino, Dinosaur& enemyDino) {
    battleUI_.SetupBattleUI(playerDino, &enemyDino);
}

bool BattleScreenLink::IsDecided() const {
    // Without a battle manager nothing counts as decided, and previews are let through.
    return scene_.battleManager != nullptr && scene_.battleManager->IsBattleDecided();
}

void BattleScreenLink::RefreshPlayerDamage(double damage) {
    // A decided battle has no next hit to show; hiding the counter is still allowed.
    if (damage > 0.0 && IsDecided()) return;
    battleUI_.RefreshPlayerDamage(damage);
}

void BattleScreenLink::AnimateDamage(int tapsCollected) { battleUI_.AnimateDamage(tapsCollected); }

void BattleScreenLink::ToggleFightStartOverlay(bool isShown) { battleUI_.ToggleFightStartOverlay(isShown); }

void BattleScreenLink::SetUpdateDamagePositions(bool isUpdating) { battleUI_.updateDamagePositions = isUpdating; }

void BattleScreenLink::SetAssociatedDino(BattleBar bar, Dinosaur& dino) {
    if (PreviewHealthBar* healthBar = Bar(bar)) healthBar->associatedDino = &dino;
}

void BattleScreenLink::SetInitialHealth(BattleBar bar, double maxHealth) {
    if (PreviewHealthBar* healthBar = Bar(bar)) healthBar->SetInitialHealth(maxHealth);
}

void BattleScreenLink::PreviewDamage(BattleBar bar, double damage) {
    // Previews still in flight when the battle was decided would show a hit that never comes.
    if (IsDecided()) return;
    if (PreviewHealthBar* healthBar = Bar(bar)) healthBar->PreviewDamage(damage);
}

void BattleScreenLink::ConfirmDamage(BattleBar bar) {
    if (PreviewHealthBar* healthBar = Bar(bar)) healthBar->ConfirmDamage();
}

void BattleScreenLink::ConfirmHeal(BattleBar bar) {
    if (PreviewHealthBar* healthBar = Bar(bar)) healthBar->ConfirmHeal();
}

void BattleScreenLink::SpawnDamagePopup(double damage, glm::vec2 screenPosition, float scale) {
    // The popup is placed in screen coordinates under the battle content, with a depth of zero.
    engine::SceneObject* item = scene_.pool.Spawn(DamagePopup::kPoolItem, glm::vec3(screenPosition, 0.0f),
                                                  glm::vec3(0.0f), battleUI_.battleContent);
    // If the pool gives no item, the hit simply has no popup.
    if (item == nullptr) return;
    // Set on every spawn, since player and enemy hits share one pool item at different scales.
    item->localScale = glm::vec3(scale);
    if (DamagePopup* popup = item->GetComponent<DamagePopup>()) popup->UpdateAndLaunch(damage);
}

void BattleScreenLink::SetupBattleCompleteMenu(bool isVictorious, ResourceGroup reward) {
    if (battleUI_.battleCompleteUI != nullptr)
        battleUI_.battleCompleteUI->SetupBattleCompleteMenu(isVictorious, reward);
}

}  // namespace tarvokan
