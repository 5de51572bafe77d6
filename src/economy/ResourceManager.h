#pragma once

#include "economy/ResourceGroup.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The player's wealth: gold, fossils and three kinds of potions. Every gain and purchase goes
// through it; each change of gold or fossils is announced, and every change is written to the store
// at once, so that a purchase and what it bought land in the same commit of the frame. A gain that
// would leave a stash negative or not finite is refused; one past the save's cap stops at it.
class ResourceManager final : public engine::Component {
public:
    ResourceManager(engine::SceneObject& owner, Scene& scene);

    engine::Event<ResourceGroup> OnResourcesChanged;

    double goldStash = 0.0;  // 0..kMaxStash
    double fossilStash = 0.0;  // 0..kMaxStash
    int numHealthPotions = 0;  // 0..kMaxCount
    int numEnergyPotions = 0;  // 0..kMaxCount
    int numDamagePotions = 0;  // 0..kMaxCount

    void SetupResourceManager();
    // Returns the gold that reached the stash: none when refused, less at the stash's cap.
    double AddOfflineGold(double goldToAdd);
    void AddResources(ResourceGroup resourcesToAdd);
    bool SubtractResources(double goldToSubtract, double fossilsToSubtract);
    int GetNumPotions(PotionType passedType) const;
    void UsePotion(PotionType passedType);
    void AddPotions(PotionType passedType, int numToAdd);
    ResourceGroup GetCurrentStashes() const { return ResourceGroup(goldStash, fossilStash); }

    // Read by the save manager as the first loading step.
    void ELoad();
    // The debug keys G and F.
    void Update();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();
    void AnnounceStash();
    // Adds to one stash if the result is a stash the game can compute with; else logs and keeps it.
    bool ChangeStash(double& stash, double amount, const char* what);
    double LoadedStash(const char* key) const;
    int* PotionCount(PotionType passedType);

    Scene& scene_;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
