/*
 * Remembers one dinosaur while its panel is open and starts a battle for it, passing on which of
 * the two battle buttons was pressed. Opening has to come first, since a press with no dinosaur
 * stored does nothing. Going back hides the panel but keeps the dinosaur.
 */
#include "battles/BattleSelectUI.h"

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/MusicManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoUI.h"
#include "ui/UIManager.h"

namespace tarvokan {

BattleSelectUI::BattleSelectUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void BattleSelectUI::OnEnable() {
    if (levelBattleButton != nullptr) {
        levelSubscription_ = levelBattleButton->onClick.Subscribe([this] { OnBattleButtonPressed(true); });
    }
    if (campaignBattleButton != nullptr) {
        campaignSubscription_ = campaignBattleButton->onClick.Subscribe([this] { OnBattleButtonPressed(false); });
    }
    if (backButton != nullptr) backSubscription_ = backButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
}

// The handlers capture this, so the subscriptions last only while the component is enabled;
// enabling it subscribes again.
void BattleSelectUI::OnDisable() {
    levelSubscription_.Reset();
    campaignSubscription_.Reset();
    backSubscription_.Reset();
}

void BattleSelectUI::OpenBattleSelectMenu(Dinosaur& passedDinosaur) {
    // Kept as a bare pointer until the next opening, so the dinosaur must outlive its use here.
    activeDinosaur = &passedDinosaur;
    if (battleSelectContent != nullptr) battleSelectContent->SetActive(true);
}

void BattleSelectUI::OnBackButtonPressed() {
    if (battleSelectContent != nullptr) battleSelectContent->SetActive(false);
}

void BattleSelectUI::OnBattleButtonPressed(bool isLevelAppBattle) {
    // Checked before the sound and the playlist change, so a press without a dinosaur leaves
    // everything as it was.
    if (activeDinosaur == nullptr) return;
    scene_.audio.PlaySound("MiscUI", "BattleStart", 1.0f);
    scene_.musicManager->playlistController->ChangePlaylist(MusicManager::kBattlePlaylist);
    scene_.battleManager->SetupBattle(*activeDinosaur, isLevelAppBattle);
    if (battleSelectContent != nullptr) battleSelectContent->SetActive(false);
    // The battle camera has taken over: hiding the menu must not switch the gym camera back on.
    if (scene_.uiManager->dinoUI != nullptr) scene_.uiManager->dinoUI->HideDinoMenu(false);
    scene_.gameplayManager->Vibrate(0);
}

}  // namespace tarvokan
