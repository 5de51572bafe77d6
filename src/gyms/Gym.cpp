/*
 * Holds one gym's level, saves and loads it, and sells upgrades. Values and costs are computed
 * from the current level on request, so a load or an upgrade leaves no stale price behind. While
 * enabled, the gym writes its level on the save event and reads it on the load event.
 * AttemptGymUpgrade takes payment first, then raises the level, informs the managers and
 * subscribers, and finally stores it.
 */
#include "gyms/Gym.h"

#include <cstdint>

#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "services/AnalyticsManager.h"

namespace tarvokan {

namespace {

constexpr float kTier = 5.0f;
// The first ten upgrades are cheaper by one base cost.
constexpr int kLastDiscountedLevel = 9;

}  // namespace

// The info is kept by reference and must outlive the gym. The type's name is part of the save key,
// so changing that name loses sight of the stored level.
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

double Gym::GetCurrentGymValue() const {
    return GameplayManager::GetScaledValue(gymLevel, 0, kTier, gymInfo.statScalingValue, gymInfo.baseGymStat);
}

double Gym::GetNextGymValue() const {
    return GameplayManager::GetScaledValue(gymLevel, 1, kTier, gymInfo.statScalingValue, gymInfo.baseGymStat);
}

double Gym::GetGoldUpgradeCost() const {
    const double cost =
        GameplayManager::GetScaledValue(gymLevel, 1, kTier, gymInfo.goldScalingValue, gymInfo.baseGymGoldCost);
    return gymLevel <= kLastDiscountedLevel ? cost - gymInfo.baseGymGoldCost : cost;
}

// At level 3, 3 + 2 = 5 and fossils are priced; at level 4, 6 leaves 1 and the cost is 0. The
// priced levels are thus 3, 8, 13 and so on. Widening keeps the addition from overflowing.
double Gym::GetFossilUpgradeCost() const {
    // Fossils are asked only where the next level starts a new tier of the formula.
    if ((static_cast<std::int64_t>(gymLevel) + 2) % 5 != 0) return 0.0;
    return GameplayManager::GetScaledValue(gymLevel, 1, kTier, gymInfo.fossilScalingValue, gymInfo.baseGymFossilCost);
}

bool Gym::AttemptGymUpgrade() {
    // At the last level there is nothing left to buy: the price is not taken.
    if (gymLevel >= kMaxGymLevel) return false;
    const double goldCost = GetGoldUpgradeCost();
    const double fossilCost = GetFossilUpgradeCost();
    if (!scene_.resourceManager->SubtractResources(goldCost, fossilCost)) return false;
    // Raised before the calls below, so that subscribers and the income calculation find the new
    // level.
    gymLevel = SaturatingIncrement(gymLevel, kMaxGymLevel);
    GymManager& gymManager = *scene_.gymManager;
    gymManager.GymUpgraded();
    scene_.analyticsManager->GymUpgraded(gymInfo.gymType, gymLevel, gymManager.totalGymLevel);
    OnGymUpgraded.Raise(*this);
    if (gymInfo.gymType == GymType::Income) scene_.dinoManager->CalculateCurrentIncome();
    scene_.gameplayManager->Vibrate(0);
    ESave();
    return true;
}

}  // namespace tarvokan
