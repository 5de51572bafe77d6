#include "battles/BattleManager.h"

#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

BattleManager::BattleManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void BattleManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void BattleManager::OnDisable() { saveSubscription_.Reset(); }

void BattleManager::ESave() { scene_.store.SetInt("battlesWon", battlesWon); }

void BattleManager::ELoad() { battlesWon = scene_.store.GetInt("battlesWon", 0); }

}  // namespace tarvokan
