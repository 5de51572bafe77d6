#include "core/Scene.h"

#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "battles/HitEffects.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/Options.h"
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
#include "ui/TopPanelCloser.h"
#include "ui/UIManager.h"

namespace tarvokan {

Scene::Scene(const SceneServices& services, SceneKind sceneKind)
    : SceneServices(services),
      kind(sceneKind),
      random(seed),
      tweens(registry, random),
      sequences(registry, &clock),
      world(std::make_unique<engine::SceneObject>(registry, "World")),
      ui(std::make_unique<engine::Canvas>(registry, "UI")),
      uiEvents(std::make_unique<engine::UiEventSystem>(*ui)) {
    ui->size = glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight);
    ui->pivot = glm::vec2(0.0f);
    audio.UseEffects(content.sounds);
}

Scene::~Scene() {
    // Every disable handler unsubscribes before anything is destroyed.
    registry.DisableAll();
}

void Scene::Start() {
    registry.EnableAll();
    if (kind == SceneKind::Showcase) {
        started_ = true;
        return;
    }
    analyticsManager->StartScene();
    attributionScript->StartScene();
    adManager->StartScene();
    // The settings first: the load that follows plays its popups and haptics as they say.
    if (options != nullptr) options->StartScene();
    saveLoadManager->StartScene();
    // The start-up has brought an older save's values up to date (the tutorial's step): the format
    // version commits with them.
    store.StampCurrentFormat();
    store.Flush();
    started_ = true;
}

void Scene::RunFrame(float unscaledDelta) {
    clock.Advance(unscaledDelta);
    const float delta = clock.DeltaTime();
    if (kind == SceneKind::Showcase) {
        RunShowcaseFrame(delta, unscaledDelta);
        return;
    }
    // Sounds and songs last their length in unscaled time, as a device plays them; a song that ends
    // here moves the music flow on this thread, before the frame's own work.
    audio.Advance(unscaledDelta);
    musicPlaylist.Advance(unscaledDelta);

    // The ad SDK's events reach their handlers here, between frames and on this thread.
    ads.Update(delta);
    uiEvents->Process(input);
    if (topPanelCloser != nullptr && topPanelCloser->IsEnabled()) topPanelCloser->Update();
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
    UpdateBehaviours(delta);
    fixedStep.Update(delta);
    if (options != nullptr && options->IsEnabled()) options->Update(unscaledDelta);

    sequences.Update(delta, unscaledDelta);
    tweens.Update(delta, unscaledDelta);
    // The cameras have moved for the frame; the shake goes on top before anything is projected.
    cameraShaker.Update(delta, LiveCamera());
    LateUpdateBehaviours(delta);
    // Late work, once everything of the frame has moved: the popups follow their dinosaurs, then the
    // health-bar overlay puts each label and bar over its figure's head and rebuilds its mesh.
    for (LevelUpPopup* popup : levelPopups) {
        if (popup->IsEnabled()) popup->LateUpdate(delta);
    }
    for (XPPopup* popup : xpPopups) {
        if (popup->IsEnabled()) popup->LateUpdate();
    }
    if (healthBars != nullptr && healthBars->IsEnabled()) healthBars->EndFrame();
    if (tutorialManager->IsEnabled()) tutorialManager->LateUpdate();
    for (engine::ParticleSystem* particles : particleSystems) {
        if (particles->ActiveInHierarchy()) particles->Update(delta, random);
    }
    worldParticles.Update(delta, random);

    // The stamp with the state it covers, in this frame's commit.
    if (saveLoadManager->IsEnabled()) saveLoadManager->Update();
    // Everything the frame wrote becomes durable as one unit.
    store.Flush();
    // After the commit, so the notice tells how this frame's own save went.
    if (saveNoticeUI != nullptr && saveNoticeUI->IsEnabled()) saveNoticeUI->Update();
}

void Scene::PrepareDraw() {
    if (healthBars != nullptr && healthBars->IsEnabled()) healthBars->PlaceForDraw();
}

void Scene::UpdateBehaviours(float delta) {
    sharingView_ = true;
    viewCamera_ = nullptr;
    // By index: a behaviour may build another (a pooled item's first use).
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        if (behaviours[i]->IsEnabled()) behaviours[i]->Update(delta);
    }
    sharingView_ = false;
    viewCamera_ = nullptr;
}

bool Scene::IsShapeSeen(const engine::WorldShape& shape, engine::ShapeBounds* bounds) {
    const engine::Camera* camera = LiveCamera();
    if (camera == nullptr) return false;
    if (!sharingView_) {
        return bounds != nullptr ? engine::IsShapeVisible(shape, *camera, camera->View(), *bounds)
                                 : engine::IsShapeVisible(shape, *camera, camera->View());
    }
    // Taken again if a behaviour switched the live camera.
    if (camera != viewCamera_) {
        sharedView_ = camera->View();
        viewCamera_ = camera;
    }
    return bounds != nullptr ? engine::IsShapeVisible(shape, *camera, sharedView_, *bounds)
                             : engine::IsShapeVisible(shape, *camera, sharedView_);
}

void Scene::LateUpdateBehaviours(float delta) {
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        if (behaviours[i]->IsEnabled()) behaviours[i]->LateUpdate(delta);
    }
}

// The engine's share of a frame, for a scene without the game: pointer, behaviours, physics, timed
// sequences, tweens, the shake, late work and particles.
void Scene::RunShowcaseFrame(float delta, float unscaledDelta) {
    uiEvents->Process(input);
    UpdateBehaviours(delta);
    fixedStep.Update(delta);
    sequences.Update(delta, unscaledDelta);
    tweens.Update(delta, unscaledDelta);
    cameraShaker.Update(delta, LiveCamera());
    LateUpdateBehaviours(delta);
    for (engine::ParticleSystem* particles : particleSystems) {
        if (particles->ActiveInHierarchy()) particles->Update(delta, random);
    }
    worldParticles.Update(delta, random);
    store.Flush();
}

engine::Camera* Scene::LiveCamera() const {
    if (kind == SceneKind::Showcase) return showcaseCamera;
    engine::Camera* battle = battleManager->battleCam;
    if (battle != nullptr && battle->enabled) return battle;
    return gameplayManager->mainCam;
}

void Scene::OnApplicationFocus(bool hasFocus) {
    OnLifecycle.Raise(hasFocus ? Lifecycle::FocusGained : Lifecycle::FocusLost);
    // A showcase keeps no game to save.
    if (kind == SceneKind::Game) saveLoadManager->OnApplicationFocus(hasFocus);
    store.Flush();
}

void Scene::OnApplicationPause(bool paused) {
    OnLifecycle.Raise(paused ? Lifecycle::Paused : Lifecycle::Resumed);
    if (kind == SceneKind::Game) saveLoadManager->OnApplicationPause(paused);
    store.Flush();
}

void Scene::OnApplicationQuit() {
    if (quit_) return;
    quit_ = true;
    // The settings keep their own keys, written here and when their screen closes, never by the global save.
    if (options != nullptr) options->OnApplicationQuit();
    if (kind == SceneKind::Game) saveLoadManager->OnApplicationQuit();
    store.Flush();
}

}  // namespace tarvokan
