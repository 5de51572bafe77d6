#include "core/Scene.h"

#include "battles/BattleManager.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/Options.h"
#include "core/SaveLoadManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionScript.h"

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
    frame.Run(engine::FrameTime{clock.DeltaTime(), unscaledDelta});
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
