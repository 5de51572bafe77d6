#include "tutorial/TutorialManager.h"

#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

TutorialManager::TutorialManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void TutorialManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void TutorialManager::OnDisable() { saveSubscription_.Reset(); }

void TutorialManager::SetupTutorialManager() {
    // A skipped tutorial leaves its step unread.
    if (skipTutorial) {
        return;
    }
    ELoad();
}

void TutorialManager::ELoad() {
    const int stored = scene_.store.GetEnum("activeTutorialStep", static_cast<int>(TutorialStep::Welcome));
    activeTutorialStep = stored >= 0 && stored < kTutorialStepCount ? static_cast<TutorialStep>(stored)
                                                                    : TutorialStep::Welcome;
}

void TutorialManager::ESave() { scene_.store.SetEnum("activeTutorialStep", static_cast<int>(activeTutorialStep)); }

}  // namespace tarvokan
