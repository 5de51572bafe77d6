#include "core/Scene.h"

#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "battles/HitEffects.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/SaveLoadManager.h"
#include "core/SaveNoticeUI.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "gyms/GymUI.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionScript.h"
#include "services/ReviewPrompt.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

Scene::Scene(const SceneServices& services)
    : store(services.store),
      clock(services.clock),
      haptics(services.haptics),
      notifications(services.notifications),
      analytics(services.analytics),
      ads(services.ads),
      log(services.log),
      audio(services.audio),
      content(services.content),
      settings(services.settings),
      deviceId(services.deviceId),
      random(services.seed),
      tweens(registry, random),
      sequences(registry, &clock),
      world(std::make_unique<engine::SceneObject>(registry, "World")),
      ui(std::make_unique<engine::Canvas>(registry, "UI")),
      uiEvents(std::make_unique<engine::UiEventSystem>(*ui)) {
    ui->size = glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight);
    ui->pivot = glm::vec2(0.0f);
}

Scene::~Scene() {
    // Every disable handler unsubscribes before anything is destroyed.
    registry.DisableAll();
}

void Scene::Start() {
    registry.EnableAll();
    analyticsManager->StartScene();
    attributionScript->StartScene();
    adManager->StartScene();
    saveLoadManager->StartScene();
    store.Flush();
    started_ = true;
}

void Scene::RunFrame(float unscaledDelta) {
    clock.Advance(unscaledDelta);
    const float delta = clock.DeltaTime();

    // The ad SDK's events reach their handlers here, between frames and on this thread.
    ads.Update(delta);
    uiEvents->Process(input);
    // The dialogue takes its tap when a touch begins; a highlighted button under it clicks on release.
    if (dialogueManager != nullptr && dialogueManager->IsEnabled()) dialogueManager->Update();
    if (animatedText != nullptr && animatedText->IsEnabled()) animatedText->Update(delta);

    if (gameplayManager->IsEnabled()) gameplayManager->Update(delta);
    if (resourceManager->IsEnabled()) resourceManager->Update();
    if (gymManager->IsEnabled()) gymManager->Update(delta);
    if (dinoManager->IsEnabled()) dinoManager->Update();
    dinoManager->UpdateEggs(delta);
    if (hitEffects != nullptr && hitEffects->IsEnabled()) hitEffects->Update(delta);
    if (battleManager->IsEnabled()) battleManager->Update(delta);
    for (GymUI* button : {uiManager->healthGymUI, uiManager->attackGymUI, uiManager->specialGymUI, uiManager->incomeGymUI}) {
        if (button->IsEnabled()) button->Update(delta);
    }
    if (uiManager->dinoUI != nullptr && uiManager->dinoUI->IsEnabled()) uiManager->dinoUI->Update();
    if (uiManager->battleUI != nullptr && uiManager->battleUI->IsEnabled()) uiManager->battleUI->Update(delta);
    if (touchCameraController != nullptr && touchCameraController->IsEnabled()) touchCameraController->Update(delta);
    if (uiManager->IsEnabled()) uiManager->Update();
    if (reviewPrompt->IsEnabled()) reviewPrompt->Update();
    if (adManager->IsEnabled()) adManager->Update(delta);

    sequences.Update(delta, unscaledDelta);
    tweens.Update(delta, unscaledDelta);
    // The cameras have moved for the frame; the shake goes on top before anything is projected.
    cameraShaker.Update(delta, LiveCamera());
    // Late work, once everything of the frame has moved: the popups follow their dinosaurs, then the
    // health-bar overlay puts each label and bar over its figure's head and rebuilds its mesh.
    for (LevelUpPopup* popup : levelPopups) {
        if (popup->IsEnabled()) popup->LateUpdate(delta);
    }
    for (XPPopup* popup : xpPopups) {
        if (popup->IsEnabled()) popup->LateUpdate();
    }
    if (healthBars != nullptr && healthBars->IsEnabled()) healthBars->LateUpdate();
    if (tutorialManager->IsEnabled()) tutorialManager->LateUpdate();
    for (engine::ParticleSystem* particles : particleSystems) {
        if (particles->ActiveInHierarchy()) particles->Update(delta, random);
    }

    // Everything the frame wrote becomes durable as one unit.
    store.Flush();
    // After the commit, so the notice tells how this frame's own save went.
    if (saveNoticeUI != nullptr && saveNoticeUI->IsEnabled()) saveNoticeUI->Update();
}

engine::Camera* Scene::LiveCamera() const {
    engine::Camera* battle = battleManager->battleCam;
    if (battle != nullptr && battle->enabled) return battle;
    return gameplayManager->mainCam;
}

void Scene::OnApplicationFocus(bool hasFocus) {
    saveLoadManager->OnApplicationFocus(hasFocus);
    store.Flush();
}

void Scene::OnApplicationPause(bool paused) {
    saveLoadManager->OnApplicationPause(paused);
    store.Flush();
}

void Scene::OnApplicationQuit() {
    if (quit_) return;
    quit_ = true;
    saveLoadManager->OnApplicationQuit();
    store.Flush();
}

}  // namespace tarvokan
