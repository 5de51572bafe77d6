#include "tutorial/TutorialManager.h"

#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

TutorialManager::TutorialManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void TutorialManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void TutorialManager::OnDisable() { saveSubscription_.Reset(); }

void TutorialManager::ESave() { scene_.store.SetEnum("activeTutorialStep", static_cast<int>(activeTutorialStep)); }

}  // namespace tarvokan
