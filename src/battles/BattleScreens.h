#pragma once

#include <glm/vec2.hpp>

#include "economy/ResourceGroup.h"

namespace tarvokan {

class Dinosaur;

// Which of the two preview health bars of the battle screen an operation is for.
enum class BattleBar { Player, Enemy };

// What the battle flow asks of the battle screens: the battle screen and its pending-damage counter,
// the two preview health bars, the damage popups and the battle-complete menu. The flow
// only calls these; drawing lives behind them, so the flow runs (and is tested) without any screen.
struct BattleScreens {
    virtual ~BattleScreens() = default;

    virtual void SetupBattleUI(Dinosaur& playerDino, Dinosaur& enemyDino) = 0;
    // The pending-damage counter; 0 hides it.
    virtual void RefreshPlayerDamage(double damage) = 0;
    // The counter's growth with each tap since the last landed hit.
    virtual void AnimateDamage(int tapsCollected) = 0;
    virtual void ToggleFightStartOverlay(bool isShown) = 0;
    // Whether the popups and counters follow the dinosaurs on screen.
    virtual void SetUpdateDamagePositions(bool isUpdating) = 0;

    virtual void SetAssociatedDino(BattleBar bar, Dinosaur& dino) = 0;
    virtual void SetInitialHealth(BattleBar bar, double maxHealth) = 0;
    virtual void PreviewDamage(BattleBar bar, double damage) = 0;
    virtual void ConfirmDamage(BattleBar bar) = 0;
    virtual void ConfirmHeal(BattleBar bar) = 0;

    // A damage number at a point of the canvas, scaled in all three axes.
    virtual void SpawnDamagePopup(double damage, glm::vec2 screenPosition, float scale) = 0;
    virtual void SetupBattleCompleteMenu(bool isVictorious, ResourceGroup reward) = 0;
};

// Shows nothing: the scene's battle screens until the real ones are built.
class NullBattleScreens final : public BattleScreens {
public:
    void SetupBattleUI(Dinosaur&, Dinosaur&) override {}
    void RefreshPlayerDamage(double) override {}
    void AnimateDamage(int) override {}
    void ToggleFightStartOverlay(bool) override {}
    void SetUpdateDamagePositions(bool) override {}
    void SetAssociatedDino(BattleBar, Dinosaur&) override {}
    void SetInitialHealth(BattleBar, double) override {}
    void PreviewDamage(BattleBar, double) override {}
    void ConfirmDamage(BattleBar) override {}
    void ConfirmHeal(BattleBar) override {}
    void SpawnDamagePopup(double, glm::vec2, float) override {}
    void SetupBattleCompleteMenu(bool, ResourceGroup) override {}
};

}  // namespace tarvokan
