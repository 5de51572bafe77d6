/*
 * Keeps the player's gold, fossils and potions and copies them into the scene's store after
 * changes made here. Additions to a stash pass through one guarded step, while spending checks
 * both prices before touching either balance. AddResources and SubtractResources then raise an
 * event carrying the new totals, which potion changes and offline gold do not. Loading sets the
 * fields directly, so subscribers see loaded values only at the next announcement.
 */
#include "economy/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"

namespace tarvokan {

ResourceManager::ResourceManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void ResourceManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void ResourceManager::OnDisable() { saveSubscription_.Reset(); }

// Adding zero runs the save and the announcement without a gain. Since it saves, ELoad has to come
// first, or the starting zeros would replace the stored values.
void ResourceManager::SetupResourceManager() { AddResources(ResourceGroup(0.0, 0.0)); }

void ResourceManager::AnnounceStash() {
    if (OnResourcesChanged.HasSubscribers()) OnResourcesChanged.Raise(ResourceGroup(goldStash, fossilStash));
}

bool ResourceManager::ChangeStash(double& stash, double amount, const char* what) {
    const double result = stash + amount;
    // A negative amount is accepted as long as the balance covers it: 50 with -20 becomes 30, but
    // 50 with -80 is refused and stays 50.
    if (std::isfinite(result) && result >= 0.0) {
        // Capped at what the save holds, so the stash in play is never more than the stash saved.
        stash = std::min(result, kMaxStash);
        return true;
    }
    char line[160];
    std::snprintf(line, sizeof line, "resources: refused adding %g to the %s stash of %g", amount, what, stash);
    scene_.log.Write(line);
    return false;
}

double ResourceManager::AddOfflineGold(double goldToAdd) {
    const double before = goldStash;
    if (ChangeStash(goldStash, goldToAdd, "gold")) ESave();
    // Measured on the stash because the cap can swallow part of the gain: 10 below the cap, an
    // offer of 25 returns 10.
    return goldStash - before;
}

void ResourceManager::AddResources(ResourceGroup resourcesToAdd) {
    // The two changes are independent: a refused gold amount doesn't hold back the fossils, and
    // the totals are saved and announced either way.
    ChangeStash(goldStash, resourcesToAdd.goldValue, "gold");
    ChangeStash(fossilStash, resourcesToAdd.fossilValue, "fossil");
    ESave();
    AnnounceStash();
}

bool ResourceManager::SubtractResources(double goldToSubtract, double fossilsToSubtract) {
    // A price that is negative or not a number (which passes the comparisons below) buys nothing.
    if (!(goldToSubtract >= 0.0) || !(fossilsToSubtract >= 0.0)) return false;
    // Both balances are checked before either is reduced, so a lack of fossils never costs gold. A
    // price equal to the balance passes and leaves 0.
    if (goldStash < goldToSubtract) return false;
    if (fossilStash < fossilsToSubtract) return false;
    goldStash -= goldToSubtract;
    fossilStash -= fossilsToSubtract;
    ESave();
    AnnounceStash();
    return true;
}

int* ResourceManager::PotionCount(PotionType passedType) {
    switch (passedType) {
    case PotionType::Health: return &numHealthPotions;
    case PotionType::Energy: return &numEnergyPotions;
    case PotionType::Damage: return &numDamagePotions;
    }
    // Reached only by a value outside the enum, such as a cast integer; the callers test for null.
    return nullptr;
}

int ResourceManager::GetNumPotions(PotionType passedType) const {
    const int* count = const_cast<ResourceManager*>(this)->PotionCount(passedType);
    return count != nullptr ? *count : 0;
}

void ResourceManager::UsePotion(PotionType passedType) {
    int* count = PotionCount(passedType);
    if (count == nullptr || *count <= 0) return;
    --*count;
    ESave();
}

void ResourceManager::AddPotions(PotionType passedType, int numToAdd) {
    int* count = PotionCount(passedType);
    if (count == nullptr) return;
    // Wide, then clamped: a count never wraps or goes below none.
    const std::int64_t total = static_cast<std::int64_t>(*count) + numToAdd;
    *count = static_cast<int>(std::clamp<std::int64_t>(total, 0, kMaxCount));
    ESave();
}

void ResourceManager::ESave() {
    engine::SaveStore& store = scene_.store;
    // These keys must match the ones ELoad reads, or a value would come back as its default of 0.
    store.SetDouble("goldStash", goldStash);
    store.SetDouble("fossilStash", fossilStash);
    store.SetInt("numHealthPotions", numHealthPotions);
    store.SetInt("numDamagePotions", numDamagePotions);
    store.SetInt("numEnergyPotions", numEnergyPotions);
}

void ResourceManager::ELoad() {
    const engine::SaveStore& store = scene_.store;
    goldStash = LoadedStash("goldStash");
    fossilStash = LoadedStash("fossilStash");
    numHealthPotions = ClampLoaded(store.GetInt("numHealthPotions", 0), kMaxCount);
    numDamagePotions = ClampLoaded(store.GetInt("numDamagePotions", 0), kMaxCount);
    numEnergyPotions = ClampLoaded(store.GetInt("numEnergyPotions", 0), kMaxCount);
}

double ResourceManager::LoadedStash(const char* key) const {
    const double amount = scene_.store.GetDouble(key, 0.0);
    // NaN fails both comparisons and so goes on to be replaced. Positive infinity reads as 0,
    // because only a finite excess is brought to the cap.
    if (amount >= 0.0 && amount <= kMaxStash) return amount;
    // A negative or non-finite stash would poison every sum after it; one past the cap is brought to it.
    const double read = std::isfinite(amount) && amount > kMaxStash ? kMaxStash : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "save: %s of %g is out of range; it reads as %g", key, amount, read);
    scene_.log.Write(line);
    return read;
}

void ResourceManager::Update() {
    if (scene_.input.GetKeyDown(engine::Key::G)) AddResources(ResourceGroup(100.0, 0.0));
    if (scene_.input.GetKeyDown(engine::Key::F)) AddResources(ResourceGroup(0.0, 100.0));
}

}  // namespace tarvokan
