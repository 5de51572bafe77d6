#pragma once

#include "battles/BattleScreens.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class BattleUI;
class PreviewHealthBar;

// The battle screens as the battle flow sees them: each call goes to the battle screen, one of its two
// health bars, the damage popup pool or the battle-complete menu. Once the battle is decided it shows
// no more previews of hits to come; landed hits, the outcome and the menu still show.
class BattleScreenLink final : public engine::Component, public BattleScreens {
public:
    BattleScreenLink(engine::SceneObject& owner, Scene& scene, BattleUI& battleUI);

    void SetupBattleUI(Dinosaur& playerDino, Dinosaur& enemyDino) override;
    void RefreshPlayerDamage(double damage) override;
    void AnimateDamage(int tapsCollected) override;
    void ToggleFightStartOverlay(bool isShown) override;
    void SetUpdateDamagePositions(bool isUpdating) override;

    void SetAssociatedDino(BattleBar bar, Dinosaur& dino) override;
    void SetInitialHealth(BattleBar bar, double maxHealth) override;
    void PreviewDamage(BattleBar bar, double damage) override;
    void ConfirmDamage(BattleBar bar) override;
    void ConfirmHeal(BattleBar bar) override;

    void SpawnDamagePopup(double damage, glm::vec2 screenPosition, float scale) override;
    void SetupBattleCompleteMenu(bool isVictorious, ResourceGroup reward) override;

private:
    PreviewHealthBar* Bar(BattleBar bar) const;
    bool IsDecided() const;

    Scene& scene_;
    BattleUI& battleUI_;
};

}  // namespace tarvokan
