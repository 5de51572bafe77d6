#include "economy/ResourceManager.h"

#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

ResourceManager::ResourceManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void ResourceManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void ResourceManager::OnDisable() { saveSubscription_.Reset(); }

void ResourceManager::SetupResourceManager() { AddResources(ResourceGroup(0.0, 0.0)); }

void ResourceManager::AnnounceStash() {
    if (OnResourcesChanged.HasSubscribers()) OnResourcesChanged.Raise(ResourceGroup(goldStash, fossilStash));
}

void ResourceManager::AddResources(ResourceGroup resourcesToAdd) {
    goldStash += resourcesToAdd.goldValue;
    fossilStash += resourcesToAdd.fossilValue;
    AnnounceStash();
}

bool ResourceManager::SubtractResources(double goldToSubtract, double fossilsToSubtract) {
    if (goldStash < goldToSubtract) return false;
    if (fossilStash < fossilsToSubtract) return false;
    goldStash -= goldToSubtract;
    fossilStash -= fossilsToSubtract;
    AnnounceStash();
    return true;
}

int* ResourceManager::PotionCount(PotionType passedType) {
    switch (passedType) {
    case PotionType::Health: return &numHealthPotions;
    case PotionType::Energy: return &numEnergyPotions;
    case PotionType::Damage: return &numDamagePotions;
    }
    return nullptr;
}

int ResourceManager::GetNumPotions(PotionType passedType) const {
    const int* count = const_cast<ResourceManager*>(this)->PotionCount(passedType);
    return count != nullptr ? *count : 0;
}

void ResourceManager::UsePotion(PotionType passedType) {
    if (int* count = PotionCount(passedType)) --*count;
}

void ResourceManager::AddPotions(PotionType passedType, int numToAdd) {
    if (int* count = PotionCount(passedType)) *count += numToAdd;
}

void ResourceManager::ESave() {
    engine::SaveStore& store = scene_.store;
    store.SetDouble("goldStash", goldStash);
    store.SetDouble("fossilStash", fossilStash);
    store.SetInt("numHealthPotions", numHealthPotions);
    store.SetInt("numDamagePotions", numDamagePotions);
    store.SetInt("numEnergyPotions", numEnergyPotions);
}

void ResourceManager::ELoad() {
    const engine::SaveStore& store = scene_.store;
    goldStash = store.GetDouble("goldStash", 0.0);
    fossilStash = store.GetDouble("fossilStash", 0.0);
    numHealthPotions = store.GetInt("numHealthPotions", 0);
    numDamagePotions = store.GetInt("numDamagePotions", 0);
    numEnergyPotions = store.GetInt("numEnergyPotions", 0);
}

void ResourceManager::Update() {
    if (scene_.input.GetKeyDown(engine::Key::G)) AddResources(ResourceGroup(100.0, 0.0));
    if (scene_.input.GetKeyDown(engine::Key::F)) AddResources(ResourceGroup(0.0, 100.0));
}

}  // namespace tarvokan
