#pragma once

#include <array>
#include <functional>
#include <vector>

#include "dinosaurs/DinoType.h"
#include "dinosaurs/UnlockType.h"
#include "engine/Key.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class Dinosaur;
class EggHatching;
}  // namespace tarvokan

namespace tarvokan::engine {
class Animator;
}  // namespace tarvokan::engine

namespace tarvokan {

// The roster: one dinosaur per kind, in menu order. Loads them and their offline progress at start-up,
// decides whether the game opens on the gym or on the first egg, sums the income the gym pays, checks
// the three unlock conditions as their counters change, makes hatched dinosaurs owned and prestiges
// all at once on request.
class DinoManager final : public engine::Component {
public:
    static constexpr int kNumEggKeys = 9;  // the debug keys 1 to 9, one per dinosaur in roster order

    DinoManager(engine::SceneObject& owner, Scene& scene);

    std::vector<Dinosaur*> availableDinosaurs;
    // The egg-scene template: builds a fresh egg scene as a child of the roster's node.
    std::function<EggHatching&(engine::SceneObject& rosterNode)> eggHatching;
    // The summed income of the owned dinosaurs, paid at every fill.
    double currentIncome = 0.0;
    bool allowEggCheat = false;
    // The shared punching bag's animator, which a dinosaur's punch sets swinging.
    engine::Animator* fakeAnim = nullptr;
    std::array<engine::Key, kNumEggKeys> keyCodes;
    int numEggsHatched = 0;  // 0..kMaxCount

    void SetupDinoManager(double passedOfflineTicks);
    // Each owned dinosaur's production over the ticks away (or its tutorial values while the tutorial
    // runs), from the saved missing health and today's gyms; the start-up's step, also used on a
    // running game brought back after time away.
    void ApplyOfflineProduction(double passedOfflineTicks);
    void TimePlayed(int passedValue) { CheckDinosaurHatchStatuses(UnlockType::PlayTime, passedValue); }
    void BattleWon(int passedValue) { CheckDinosaurHatchStatuses(UnlockType::BattlesWon, passedValue); }
    void GymLeveled(int passedValue) { CheckDinosaurHatchStatuses(UnlockType::GymLevel, passedValue); }
    bool CheckEggHatchStatus() const;
    void SpawnEgg(DinoType passedDinoType, bool isTutorialEgg);
    void SpawnDinosaur(DinoType passedDinoType);
    void CalculateCurrentIncome();
    double GetCurrentIncome() const { return currentIncome; }
    void RefreshDinoUI();
    bool CanPrestige() const;
    void PrestigeAllDinosaurs();
    // While the dinosaur menu (or a battle or an egg reached through it) covers the gym, the roster
    // leaves its equipment: each piece is stopped and its handed items go back to the pool. Taking it
    // up again starts the activity afresh for each owned dinosaur in the gym that left its piece.
    void PutDownEquipment();
    void TakeUpEquipment();
    bool IsAwayFromEquipment() const { return awayFromEquipment_; }
    int GetNextExperienceRequired(int passedLevel) const { return passedLevel * 10; }

    // The egg keys, each frame.
    void Update();
    // Each frame: runs the open egg scenes and destroys those the player has continued from.
    void UpdateEggs(float deltaTime);
    const std::vector<EggHatching*>& ActiveEggs() const { return eggs_; }

private:
    void CheckDinosaurHatchStatuses(UnlockType passedUnlockType, int passedValue);
    bool AreDinosSpawned() const;
    void ReturnToGym();
    void ESave();
    void ELoad();

    Scene& scene_;
    // The egg scenes that exist now; the egg keys can open more than one.
    std::vector<EggHatching*> eggs_;
    // Set from PutDownEquipment to TakeUpEquipment: an activity started meanwhile takes no equipment.
    bool awayFromEquipment_ = false;
};

}  // namespace tarvokan
