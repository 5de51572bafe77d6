#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "dinosaurs/DinoType.h"
#include "dinosaurs/StatGroup.h"
#include "economy/ResourceGroup.h"
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// Runs one tap battle at a time between the player's dinosaur and an enemy of the battle area: chooses
// and scales the enemy, turns taps into extra damage and energy, delays and previews every hit, applies
// potions and specials, decides the outcome and its reward, and brings everything back to the gym.
// Owns the saved count of battles won. What is shown goes through the scene's BattleScreens.
class BattleManager final : public engine::Component {
public:
    static constexpr float kFightStartDelay = 1.0f;  // seconds from the arena's start to the first attacks
    static constexpr float kPlayerHitDelay = 0.3f;  // seconds from the player's attack to its hit landing
    static constexpr float kPreviewDelay = 0.35f;  // seconds after a hit before the next hit's preview shows
    static constexpr float kCompleteMenuDelay = 2.5f;  // seconds from the outcome to the battle-complete menu
    static constexpr float kHitPointHeight = 2.5f;  // world units over each dinosaur where its hit effects appear
    static constexpr float kTutorialPowerScaling = 0.6f;  // the first battles' enemy power against the player's
    static constexpr float kLevelAppPowerScaling = 0.7f;  // every later enemy's power against the player's
    static constexpr int kBattleXPFills = 6;  // a win's experience, in fills of the gym bar

    BattleManager(engine::SceneObject& owner, Scene& scene);

    engine::Event<int> OnEnergyGained;
    engine::Event<> OnEnergySpent;

    // Authored by the battle area builder.
    engine::SceneObject* playerDinoSpawn = nullptr;
    engine::SceneObject* enemyDinoSpawn = nullptr;
    engine::Camera* battleCam = nullptr;
    std::vector<Dinosaur*> enemyDinosaurs;

    Dinosaur* playerDinosaur = nullptr;
    Dinosaur* enemyDinosaur = nullptr;
    // The player's is its own currentStats, so it keeps the health it ends with.
    StatGroup* playerBattleStats = nullptr;
    StatGroup* enemyBattleStats = nullptr;
    double playerDamage = 0.0;  // of the player's next basic attack, before its taps
    double enemyDamage = 0.0;  // of the enemy's next attack
    // Neither is reset at set-up: a lost battle's taps carry into the next battle's first hit.
    int tapsCollected = 0;
    double tapValue = 0.0;  // the damage the taps so far add to the player's next hit
    int totalEnergy = 0;  // energy gathered for the specials: one a tap, more for each landed basic hit
    std::uint32_t battleLayer = 0;  // layer mask of the arena, for taps' ray casts
    bool isBattling = false;
    int battlesWon = 0;  // 0..kMaxCount
    bool isShowingPlayerDamage = false;
    ResourceGroup battleReward{0.0, 0.0};
    glm::vec3 playerParticlePos{0.0f};  // world point over the player's dinosaur where hits on it show
    glm::vec3 enemyParticlePos{0.0f};  // world point over the enemy where hits on it show
    bool isBattleTutorial = false;

    void SetupBattle(Dinosaur& passedDinosaur, bool isLevelAppBattle);
    // Debug keys, the player's taps and both attack timers; once per frame.
    void Update(float deltaTime);

    Dinosaur* GetPlayerDino() const { return playerDinosaur; }
    Dinosaur* GetEnemyDino() const { return enemyDinosaur; }
    void DinosaurAttack(bool isEnemy);
    void DinosaurSpecial(bool isEnemy, double specialDamage);
    void DinosaurDied(bool isEnemy);
    void DealDamage(double damagedealt, bool gainEnergy);
    void TakeDamage(double damageTaken);
    void PotionConsumed(PotionType passedPotionType);
    void PreviewPlayerSpecialDamage(double previewDamage);
    void UseSpecialAbility(int abilityNum);
    void GainEnergy(int energyGained);
    void ToggleIsBattleTutorial(bool isEnabled) { isBattleTutorial = isEnabled; }
    int GetBattlesWon() const { return battlesWon; }
    void TransitionBackToGym();
    void ShowTutorialRewardMenu();
    // True once the current battle has been decided; later hits, deaths and completions are ignored.
    bool IsBattleDecided() const { return isBattleDecided_; }

    void ELoad();

    // The extra damage of T taps for a basic damage: T itself up to five taps, then logarithmic.
    static double CalculateTapValue(double playerDamage, int tapsCollected, double previousTapValue);
    static ResourceGroup CalculateBattleRewards(bool isVictorious, double incomeStat);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterPlayerTap();
    void SpendEnergy();
    void SetupTutorialDinosaur();
    void SetupEnemyDinosaur(bool isLevelAppBattle);
    void ScaleEnemyToPlayer(float powerScaling);
    void PlacePlayerDinosaur();
    void BattleComplete(bool isVictorious);
    int GetDinoNum(DinoType passedDinoType) const;
    void SpawnDamagePopup(double damage, glm::vec3 worldPosition, float scale);
    void SpawnHitParticle(const std::string& itemName, glm::vec3 worldPosition, float scale);
    void DelayBattleStart();
    void BeginFight();
    void DelayDamageDealing(double damageDealt, bool gainEnergy);
    void LandPlayerHit(double damageDealt, bool gainEnergy);
    void DelayPlayerDamagePreview();
    void DelayEnemyDamagePreview();
    void DelayBattleComplete(bool isVictorious);
    void OpenBattleCompleteMenu(bool isVictorious);
    void ESave();

    Scene& scene_;
    bool isBattleDecided_ = false;
    // A won battle counted in battlesWon whose reward has not been added yet; the count waits for it.
    bool isWinUnsaved_ = false;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
