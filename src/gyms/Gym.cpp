/*
 * Keeps one gym's level, saves and loads it, and sells its next upgrade. The level is the only
 * stored state: values and prices are worked out from it and gymInfo on each call. Saving and
 * loading react to the save manager's events only while the component is enabled.
 */
#include "gyms/Gym.h"

#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "gyms/GymRules.h"
#include "services/AnalyticsManager.h"

namespace tarvokan {

// The key joins the type name and a suffix, as in "HealthgymLevel"; changing either part would
// orphan levels already saved. gymInfo is held by reference, so the definition must outlive the
// gym.
Gym::Gym(engine::SceneObject& owner, Scene& scene, const GymInfo& info)
    : Component(owner), gymInfo(info), scene_(scene), levelKey_(std::string(GymTypeName(info.gymType)) + "gymLevel") {}

void Gym::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
    loadSubscription_ = scene_.saveLoadManager->OnLoadGyms.Subscribe([this] { ELoad(); });
}

void Gym::OnDisable() {
    saveSubscription_.Reset();
    loadSubscription_.Reset();
}

void Gym::ESave() { scene_.store.SetInt(levelKey_, gymLevel); }

void Gym::ELoad() { gymLevel = ClampLoaded(scene_.store.GetInt(levelKey_, 0), kMaxGymLevel); }

double Gym::GetCurrentGymValue() const { return GymStatAt(gymInfo, gymLevel); }

double Gym::GetNextGymValue() const { return NextGymStatAt(gymInfo, gymLevel); }

double Gym::GetGoldUpgradeCost() const { return GymGoldCostAt(gymInfo, gymLevel); }

double Gym::GetFossilUpgradeCost() const { return GymFossilCostAt(gymInfo, gymLevel); }

bool Gym::AttemptGymUpgrade() {
    // At the last level there is nothing left to buy: the price is not taken.
    if (gymLevel >= kMaxGymLevel) return false;
    // Both prices depend on gymLevel, so they are read before it rises.
    const double goldCost = GetGoldUpgradeCost();
    const double fossilCost = GetFossilUpgradeCost();
    if (!scene_.resourceManager->SubtractResources(goldCost, fossilCost)) return false;
    gymLevel = SaturatingIncrement(gymLevel, kMaxGymLevel);
    GymManager& gymManager = *scene_.gymManager;
    // The level is already raised here, so the manager, the analytics and the listeners of
    // OnGymUpgraded all see the new one. The manager goes first because the analytics call reads
    // its updated totalGymLevel.
    gymManager.GymUpgraded();
    scene_.analyticsManager->GymUpgraded(gymInfo.gymType, gymLevel, gymManager.totalGymLevel);
    OnGymUpgraded.Raise(*this);
    if (gymInfo.gymType == GymType::Income) scene_.dinoManager->CalculateCurrentIncome();
    scene_.gameplayManager->Vibrate(0);
    ESave();
    return true;
}

}  // namespace tarvokan
