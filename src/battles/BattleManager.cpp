/*
 * Carries a tap battle from the choice of enemy to the payout, with the waits between steps run as
 * sequences on the owner. SetupBattle fills the dinosaur and stats pointers that hits, potions and
 * completion use, so it comes first; BeginFight then starts both attackers and turns on tap
 * handling. Attacks arrive through DinosaurAttack and DinosaurSpecial: hits on the player land at
 * once, hits on the enemy after a delay that ends in LandPlayerHit. BattleComplete closes the
 * fight once and works out battleReward, which TransitionBackToGym later adds to the resources.
 * isBattleDecided_ is the gate these steps share.
 */
#include "battles/BattleManager.h"

#include <algorithm>
#include <cmath>

#include "battles/BattleScreens.h"
#include "core/GameplayManager.h"
#include "core/MusicManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

constexpr float kPlayerHitPopupScale = 1.0f;
constexpr float kEnemyHitPopupScale = 0.5f;
constexpr float kEnemyBasicParticleScale = 0.75f;
// Multiplied by the attack delay and rounded up, so slow attackers get more per hit: a delay of
// 1.5 gives ceil(7.5) = 8 energy.
constexpr float kEnergyPerAttackSecond = 5.0f;
// Share of the full healthStat, not of the health that is missing.
constexpr double kHealthPotionFraction = 0.4;
constexpr int kDebugEnergy = 10;
// Places in enemyDinosaurs between one campaign opponent and the next. Every enemy gets a turn
// only while the list's size is not a multiple of 7.
constexpr int kCampaignStride = 7;
constexpr const char* kArenaHitSound = "ArenaHit";
constexpr int kCampaignOffset = 3;

}  // namespace

BattleManager::BattleManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void BattleManager::OnEnable() {
    battleLayer = scene_.layers.Mask("Battle");
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] {
        // A win whose reward is still to come is saved with it, so no save holds one without the other.
        if (!isWinUnsaved_) ESave();
    });
}

// The callback captures this, so the subscription must not outlast the enabled component.
void BattleManager::OnDisable() { saveSubscription_.Reset(); }

void BattleManager::ESave() { scene_.store.SetInt("battlesWon", battlesWon); }

void BattleManager::ELoad() { battlesWon = ClampLoaded(scene_.store.GetInt("battlesWon", 0), kMaxCount); }

// Up to 5 taps the multiplier is the tap count, then 1 + 6.5 * log10(taps); a tenth of
// playerDamage times that is rounded up. With playerDamage 18, 5 taps give ceil(9.0) = 9 and 6
// taps give ceil(10.9) = 11. The previous value plus one is a floor, so weak dinosaurs still gain
// from each tap: with playerDamage 3, the first four taps give 1, 2, 3, 4 although the formula
// alone gives 2 for the fourth.
double BattleManager::CalculateTapValue(double playerDamage, int tapsCollected, double previousTapValue) {
    const float taps = static_cast<float>(tapsCollected);
    const float multiplier = tapsCollected <= 5 ? taps : 1.0f + 6.5f * std::log10(taps);
    const double value = std::max(std::ceil(playerDamage * static_cast<double>(multiplier) / 10.0), previousTapValue + 1.0);
    return std::max(value, static_cast<double>(tapsCollected));
}

ResourceGroup BattleManager::CalculateBattleRewards(bool isVictorious, double incomeStat) {
    // The second amount of a win has a floor of 8, which holds up to an incomeStat of 16. An
    // incomeStat of 10 wins 60 and 8, and 20 wins 120 and 10; a loss at 10 still pays 20 and 0.
    if (isVictorious) return ResourceGroup(6.0 * incomeStat, std::max(std::ceil(0.5 * incomeStat), 8.0));
    return ResourceGroup(2.0 * incomeStat, 0.0);
}

// Set-up

void BattleManager::SetupBattle(Dinosaur& passedDinosaur, bool isLevelAppBattle) {
    BattleScreens& screens = *scene_.battleScreens;
    playerDinosaur = &passedDinosaur;
    // Reopens the gate that the last BattleComplete closed; without this every hit of the new
    // battle would be ignored.
    isBattleDecided_ = false;
    screens.SetAssociatedDino(BattleBar::Player, passedDinosaur);
    // The first two battles teach the fight: always the gentle opponents, whatever was asked for.
    if (battlesWon > 1) {
        SetupEnemyDinosaur(isLevelAppBattle);
    } else {
        SetupTutorialDinosaur();
    }
    if (battleCam != nullptr) battleCam->enabled = true;
    scene_.gameplayManager->ToggleMainCam(false);
    PlacePlayerDinosaur();

    playerDinosaur->SetupBattle();
    enemyDinosaur->SetupBattle();
    // Pointers into the dinosaurs, not copies: later changes to those stats show here. They stay
    // set after the battle, until the next set-up.
    playerBattleStats = &playerDinosaur->battleStats;
    enemyBattleStats = &enemyDinosaur->battleStats;
    // The stat counts as damage per second, so a slower attacker hits harder: attackStat 12 with a
    // delay of 1.5 gives 18. Taps are added separately, through tapValue.
    playerDamage = std::ceil(playerBattleStats->attackStat * static_cast<double>(playerDinosaur->dinoInfo.attackDelay));
    screens.SetInitialHealth(BattleBar::Player, playerBattleStats->healthStat);
    screens.SetInitialHealth(BattleBar::Enemy, enemyBattleStats->healthStat);

    scene_.uiManager->ToggleGymCanvases(false, false);
    scene_.uiManager->ToggleBattleCanvas(true);
    screens.SetupBattleUI(*playerDinosaur, *enemyDinosaur);
    // Set directly, so OnEnergySpent is not raised here.
    totalEnergy = 0;
    screens.RefreshPlayerDamage(0.0);
    DelayBattleStart();
    scene_.tutorialManager->EnterBattle();

    // Taken once, after PlacePlayerDinosaur has moved the player's dinosaur to the arena. Popups
    // and hit particles use these points for the whole battle and do not follow later movement.
    const glm::vec3 raise(0.0f, kHitPointHeight, 0.0f);
    playerParticlePos = playerDinosaur->Owner().WorldPosition() + raise;
    enemyParticlePos = enemyDinosaur->Owner().WorldPosition() + raise;
    playerDinosaur->SetAnimTrigger("Idle");
    enemyDinosaur->SetAnimTrigger("Idle");
}

void BattleManager::SetupTutorialDinosaur() {
    // No wins picks the first entry and one win the second, so the list needs at least two
    // dinosaurs, in that order.
    enemyDinosaur = enemyDinosaurs[battlesWon == 0 ? 0 : 1];
    ScaleEnemyToPlayer(kTutorialPowerScaling);
    enemyDinosaur->Owner().SetActive(true);
    scene_.battleScreens->SetAssociatedDino(BattleBar::Enemy, *enemyDinosaur);
}

void BattleManager::SetupEnemyDinosaur(bool isLevelAppBattle) {
    const int count = static_cast<int>(enemyDinosaurs.size());
    if (isLevelAppBattle) {
        enemyDinosaur = enemyDinosaurs[static_cast<std::size_t>(scene_.random.RangeInt(0, count))];
    } else {
        // Wide: a large count of campaign battles times the stride would wrap an int.
        const std::int64_t battles = playerDinosaur->campaignBattlesCompleted;
        // With the player's type at index 2, 4 battles completed and 10 enemies: 2 + 7 * 4 + 3 =
        // 33, and 33 % 10 picks enemy 3. The next campaign battle gives 40, enemy 0. The list must
        // not be empty, as its size is the divisor.
        const std::int64_t index =
            GetDinoNum(playerDinosaur->dinoInfo.dinoType) + kCampaignStride * battles + kCampaignOffset;
        enemyDinosaur = enemyDinosaurs[static_cast<std::size_t>(index % count)];
    }
    // A campaign opponent is scaled like a level-appropriate one: no enemy fights on stale or empty stats.
    ScaleEnemyToPlayer(kLevelAppPowerScaling);
    enemyDinosaur->Owner().SetActive(true);
    scene_.battleScreens->SetAssociatedDino(BattleBar::Enemy, *enemyDinosaur);
}

// Has to run before SetupBattle reads the enemy's stats for its health bar. The enemy takes the
// player's level, and the scaling sets its power against the player's, 0.6 in the tutorial battles
// and 0.7 later.
void BattleManager::ScaleEnemyToPlayer(float powerScaling) {
    enemyDinosaur->SetCurrentLevel(playerDinosaur->currentLevel);
    enemyDinosaur->CalculateLevelAppropriateBattleStats(playerDinosaur->currentStatScaling, powerScaling);
}

// The first entry of the type wins. A type that is not in the list gives 0, the same answer as a
// match on the first entry.
int BattleManager::GetDinoNum(DinoType passedDinoType) const {
    for (std::size_t i = 0; i < enemyDinosaurs.size(); ++i) {
        if (enemyDinosaurs[i]->dinoInfo.dinoType == passedDinoType) return static_cast<int>(i);
    }
    return 0;
}

void BattleManager::PlacePlayerDinosaur() {
    engine::SceneObject& dino = playerDinosaur->Owner();
    // Parented first, because the position and angles below are relative to the spawn point.
    if (playerDinoSpawn != nullptr) dino.SetParent(*playerDinoSpawn);
    dino.localPosition = playerDinosaur->dinoInfo.posOffset;
    dino.localEulerAngles = glm::vec3(0.0f);
    // The rotation offset and battle scale go on the model child, which leaves the dinosaur's own
    // object unrotated.
    if (engine::SceneObject* model = playerDinosaur->dinoAnim) {
        model->localEulerAngles = playerDinosaur->dinoInfo.rotOffset;
        model->localScale = glm::vec3(playerDinosaur->dinoInfo.battleScale);
    }
}

// Neither dinosaur is told to start battling until the wait ends, so no attack is asked for while
// the overlay is up.
void BattleManager::DelayBattleStart() {
    scene_.battleScreens->ToggleFightStartOverlay(true);
    scene_.sequences.Begin(Owner()).Wait(kFightStartDelay).Call([this] { BeginFight(); }).Start();
}

void BattleManager::BeginFight() {
    BattleScreens& screens = *scene_.battleScreens;
    screens.SetUpdateDamagePositions(true);
    screens.ToggleFightStartOverlay(false);
    playerDinosaur->StartBattling();
    enemyDinosaur->StartBattling();
    isShowingPlayerDamage = true;
    isBattling = true;
    screens.RefreshPlayerDamage(playerDamage);
    // Kept in enemyDamage, so the attack deals exactly the number that the player's health bar
    // previews.
    enemyDamage = enemyDinosaur->DetermineNextAttackDamage();
    screens.PreviewDamage(BattleBar::Enemy, playerDamage);
    screens.PreviewDamage(BattleBar::Player, enemyDamage);
}

// Each frame

void BattleManager::Update(float deltaTime) {
    if (isBattling) {
        if (scene_.input.GetKeyDown(engine::Key::B)) BattleComplete(true);
        if (scene_.input.GetKeyDown(engine::Key::M)) GainEnergy(kDebugEnergy);
    }
    // isBattling is tested again because the debug win above may just have ended the battle. Only
    // the first touch counts, and only in the frame it begins, so holding a finger down is one
    // tap.
    if (isBattling && scene_.input.TouchCount() > 0 && scene_.input.GetTouch(0).phase == engine::TouchPhase::Began &&
        battleCam != nullptr && scene_.gameplayManager->RaycastTouchPosition(*battleCam, battleLayer)) {
        RegisterPlayerTap();
    }
    // The timers run after the taps, so a tap of this frame joins an attack made in it.
    if (playerDinosaur != nullptr) playerDinosaur->UpdateAttackTimer(deltaTime);
    if (enemyDinosaur != nullptr) enemyDinosaur->UpdateAttackTimer(deltaTime);
}

void BattleManager::RegisterPlayerTap() {
    // One hit sounds at a time: fast tapping does not stack them into a roar.
    if (!scene_.audio.IsPlaying(kArenaHitSound)) scene_.audio.PlaySound(kArenaHitSound, "", 1.0f);
    GainEnergy(1);
    ++tapsCollected;
    scene_.battleScreens->AnimateDamage(tapsCollected);
    // The last value is passed back in as the floor, so tapsCollected and tapValue must be reset
    // together, as LandPlayerHit does.
    tapValue = CalculateTapValue(playerDamage, tapsCollected, tapValue);
    // While a hit is in flight the counter stays hidden; taps still count but are not drawn.
    if (isShowingPlayerDamage) {
        scene_.battleScreens->RefreshPlayerDamage(tapValue + playerDamage);
        scene_.battleScreens->PreviewDamage(BattleBar::Enemy, playerDamage + tapValue);
    }
    if (isBattleTutorial) scene_.tutorialManager->BattleTap();
}

void BattleManager::GainEnergy(int energyGained) {
    totalEnergy += energyGained;
    // Listeners get the new total, not the amount just gained.
    OnEnergyGained.Raise(totalEnergy);
}

void BattleManager::SpendEnergy() {
    totalEnergy = 0;
    OnEnergySpent.Raise();
}

// Hits

void BattleManager::DinosaurAttack(bool isEnemy) {
    if (isBattleDecided_) return;
    if (isEnemy) {
        TakeDamage(enemyDamage);
        SpawnHitParticle(enemyDinosaur->dinoInfo.basicAttackParticle, playerParticlePos, kEnemyBasicParticleScale);
    } else {
        // The taps are added when the attack is made: 18 basic damage and 9 from five taps launch
        // a hit of 27. Only basic attacks pass true and earn energy on landing.
        DealDamage(playerDamage + tapValue, true);
        SpawnHitParticle(playerDinosaur->dinoInfo.basicAttackParticle, enemyParticlePos, 1.0f);
    }
}

void BattleManager::DinosaurSpecial(bool isEnemy, double specialDamage) {
    if (isBattleDecided_) return;
    if (isEnemy) {
        TakeDamage(specialDamage);
    } else {
        // A special also carries the tap damage gathered so far, but earns no energy.
        DealDamage(tapValue + specialDamage, false);
    }
}

// The enemy's death is the player's victory, so the flag passes straight through.
void BattleManager::DinosaurDied(bool isEnemy) { BattleComplete(isEnemy); }

void BattleManager::DealDamage(double damagedealt, bool gainEnergy) {
    // The enemy hears of the damage at launch, kPlayerHitDelay before its health changes.
    enemyDinosaur->CheckDelayedDamage(damagedealt);
    DelayDamageDealing(damagedealt, gainEnergy);
    // Taps stop redrawing the counter from here until DelayPlayerDamagePreview turns it on again
    // after the landing.
    isShowingPlayerDamage = false;
    scene_.battleScreens->RefreshPlayerDamage(0.0);
}

void BattleManager::DelayDamageDealing(double damageDealt, bool gainEnergy) {
    // Two lambdas rather than one capturing the flag: each fits the callback's inline storage.
    engine::SequenceRunner::Builder builder = scene_.sequences.Begin(Owner());
    builder.Wait(kPlayerHitDelay);
    if (gainEnergy) {
        builder.Call([this, damageDealt] { LandPlayerHit(damageDealt, true); });
    } else {
        builder.Call([this, damageDealt] { LandPlayerHit(damageDealt, false); });
    }
    builder.Start();
}

// Taps are cleared here rather than at launch, so those made during the flight give energy but add
// nothing to this hit or the next.
void BattleManager::LandPlayerHit(double damageDealt, bool gainEnergy) {
    // A hit still in flight when the battle was decided does not land: one battle pays once.
    if (isBattleDecided_) return;
    SpawnDamagePopup(damageDealt, enemyParticlePos, kPlayerHitPopupScale);
    enemyDinosaur->TakeDamage(damageDealt);
    if (gainEnergy) {
        GainEnergy(static_cast<int>(std::ceil(playerDinosaur->dinoInfo.attackDelay * kEnergyPerAttackSecond)));
    }
    scene_.battleScreens->ConfirmDamage(BattleBar::Enemy);
    tapValue = 0.0;
    tapsCollected = 0;
    DelayPlayerDamagePreview();
}

void BattleManager::DelayPlayerDamagePreview() {
    scene_.sequences.Begin(Owner())
        .Wait(kPreviewDelay)
        .Call([this] {
            // A beaten enemy gets no preview of another hit.
            if (enemyDinosaur->currentHealth <= 0.0) return;
            isShowingPlayerDamage = true;
            // Zero hides the counter, so the new value comes up as a fresh one.
            scene_.battleScreens->RefreshPlayerDamage(0.0);
            scene_.battleScreens->RefreshPlayerDamage(playerDamage + tapValue);
            scene_.battleScreens->PreviewDamage(BattleBar::Enemy, playerDamage + tapValue);
        })
        .Start();
}

// Unlike the player's hits, this one lands at once, with no sequence before the health changes.
void BattleManager::TakeDamage(double damageTaken) {
    playerDinosaur->TakeDamage(damageTaken);
    SpawnDamagePopup(damageTaken, playerParticlePos, kEnemyHitPopupScale);
    scene_.battleScreens->ConfirmDamage(BattleBar::Player);
    DelayEnemyDamagePreview();
}

void BattleManager::DelayEnemyDamagePreview() {
    scene_.sequences.Begin(Owner())
        .Wait(kPreviewDelay)
        .Call([this] {
            // The next attack is chosen only after the wait. Until then enemyDamage still holds
            // the last one.
            enemyDamage = enemyDinosaur->DetermineNextAttackDamage();
            scene_.battleScreens->PreviewDamage(BattleBar::Player, enemyDamage);
        })
        .Start();
}

void BattleManager::SpawnDamagePopup(double damage, glm::vec3 worldPosition, float scale) {
    // Without a battle camera the popup goes to the canvas point (0, 0).
    const glm::vec2 screen = battleCam != nullptr ? battleCam->WorldToScreen(worldPosition) : glm::vec2(0.0f);
    scene_.battleScreens->SpawnDamagePopup(damage, screen, scale);
}

void BattleManager::SpawnHitParticle(const std::string& itemName, glm::vec3 worldPosition, float scale) {
    // An empty name means the attack has no hit effect.
    if (itemName.empty()) return;
    engine::SceneObject* item = scene_.pool.Spawn(itemName, worldPosition, glm::vec3(0.0f), nullptr);
    // Written on every spawn, so a pooled item does not keep the scale of its last use.
    if (item != nullptr) item->localScale = glm::vec3(scale);
}

// Specials and potions

void BattleManager::PreviewPlayerSpecialDamage(double previewDamage) {
    enemyDinosaur->CheckDelayedDamage(previewDamage);
    scene_.battleScreens->PreviewDamage(BattleBar::Enemy, previewDamage);
}

void BattleManager::UseSpecialAbility(int abilityNum) {
    // Abilities do nothing before an enemy is chosen or once it has no health left, and no energy
    // is spent.
    if (enemyDinosaur == nullptr || enemyDinosaur->currentHealth <= 0.0) return;
    scene_.audio.PlaySound("MiscUI", "Special", 1.0f);
    playerDinosaur->SpecialAttack(abilityNum, tapValue, playerDinosaur->DamageFollowPosition(), enemyParticlePos);
    if (isBattleTutorial) scene_.tutorialManager->UseSpecialAbility();
    // Every special spends all collected energy, whatever it required.
    SpendEnergy();
}

void BattleManager::PotionConsumed(PotionType passedPotionType) {
    switch (passedPotionType) {
    case PotionType::Health:
        // Rounded up: a healthStat of 101 heals ceil(40.4) = 41.
        playerDinosaur->BattleHeal(std::ceil(playerBattleStats->healthStat * kHealthPotionFraction));
        scene_.battleScreens->ConfirmHeal(BattleBar::Player);
        // Shows the enemy's next hit against the new health. This also determines that attack's
        // damage anew.
        DelayEnemyDamagePreview();
        break;
    case PotionType::Energy: scene_.log.Write("Energy Potion Used"); break;
    case PotionType::Damage: scene_.log.Write("Damage Potion Used"); break;
    }
    scene_.resourceManager->UsePotion(passedPotionType);
}

// Completion and return

void BattleManager::BattleComplete(bool isVictorious) {
    // A death, a debug win or a second death may each arrive here; the first one settles the
    // outcome, the win count and the reward.
    if (isBattleDecided_) return;
    isBattleDecided_ = true;
    scene_.audio.PlaySound("MiscUI", isVictorious ? "Victory" : "Defeat", 1.0f);
    scene_.battleScreens->RefreshPlayerDamage(0.0);
    if (isVictorious) {
        scene_.tutorialManager->BattleCompleted();
        // Raised before BattleWon and the analytics call, which both get the new count.
        battlesWon = SaturatingIncrement(battlesWon, kMaxCount);
        scene_.dinoManager->BattleWon(battlesWon);
        // Written with the reward when the player returns to the gym: one commit holds both.
        isWinUnsaved_ = true;
    }
    scene_.analyticsManager->BattleComplete(battlesWon, isVictorious);
    scene_.battleScreens->SetUpdateDamagePositions(false);
    DelayBattleComplete(isVictorious);
    // The menu sequence above reads battleReward only after its wait, so setting it here is in
    // time. TransitionBackToGym pays the same value.
    battleReward = CalculateBattleRewards(isVictorious, playerBattleStats->incomeStat);
    playerDinosaur->StopAutoAttacking();
    enemyDinosaur->StopAutoAttacking();
    isBattling = false;
}

void BattleManager::DelayBattleComplete(bool isVictorious) {
    engine::SequenceRunner::Builder builder = scene_.sequences.Begin(Owner());
    builder.Wait(kCompleteMenuDelay);
    if (isVictorious) {
        builder.Call([this] { OpenBattleCompleteMenu(true); });
    } else {
        builder.Call([this] { OpenBattleCompleteMenu(false); });
    }
    builder.Start();
}

void BattleManager::OpenBattleCompleteMenu(bool isVictorious) {
    // A won tutorial battle hands over to the tutorial, which opens the menu after its dialogue; a lost
    // one opens the defeat menu at once, so the player always has a way back to the gym.
    if (isBattleTutorial) scene_.tutorialManager->BattleMenuReady();
    if (isBattleTutorial && isVictorious) return;
    scene_.battleScreens->SetupBattleCompleteMenu(isVictorious, battleReward);
}

// Opens the menu that OpenBattleCompleteMenu holds back after a won tutorial battle, hence the
// fixed true.
void BattleManager::ShowTutorialRewardMenu() { scene_.battleScreens->SetupBattleCompleteMenu(true, battleReward); }

void BattleManager::TransitionBackToGym() {
    scene_.musicManager->playlistController->ChangePlaylist(MusicManager::kGamePlaylist);
    playerDinosaur->StopBattling();
    enemyDinosaur->StopBattling();
    playerDinosaur->GainExperience(scene_.gymManager->GetCurrentExperienceReward() * kBattleXPFills);
    // The reward is added before the win count is written, and clearing the flag lets later saves
    // write the count again.
    scene_.resourceManager->AddResources(battleReward);
    if (isWinUnsaved_) {
        isWinUnsaved_ = false;
        ESave();
    }
    // The battle camera goes off before the main one comes on, the reverse of SetupBattle.
    if (battleCam != nullptr) battleCam->enabled = false;
    if (scene_.gameplayManager->mainCam != nullptr) scene_.gameplayManager->mainCam->enabled = true;
    scene_.gameplayManager->ToggleMainCam(true);
    // A battle chosen in the menu left the whole roster away from its equipment.
    scene_.dinoManager->TakeUpEquipment();
    scene_.uiManager->ToggleGymCanvases(true, true);
    scene_.uiManager->ToggleBattleCanvas(false);
    scene_.tutorialManager->EnterGym();
    scene_.adManager->EnterGym();
}

}  // namespace tarvokan
