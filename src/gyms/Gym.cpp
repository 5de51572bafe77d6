#include "gyms/Gym.h"

#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

Gym::Gym(engine::SceneObject& owner, Scene& scene, GymType type)
    : Component(owner), scene_(scene), type_(type), levelKey_(std::string(GymTypeName(type)) + "gymLevel") {}

void Gym::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
    loadSubscription_ = scene_.saveLoadManager->OnLoadGyms.Subscribe([this] { ELoad(); });
}

void Gym::OnDisable() {
    saveSubscription_.Reset();
    loadSubscription_.Reset();
}

void Gym::ESave() { scene_.store.SetInt(levelKey_, gymLevel); }

void Gym::ELoad() { gymLevel = scene_.store.GetInt(levelKey_, 0); }

}  // namespace tarvokan
