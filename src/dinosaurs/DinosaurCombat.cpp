// The combat half of Dinosaur: one combatant from battle set-up until it returns to the gym.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "battles/BattleManager.h"
#include "battles/GroundSlash.h"
#include "battles/HealthBar.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/ProgressionRules.h"
#include "engine/Animator.h"
#include "engine/RigidBody.h"
#include "gyms/GymManager.h"

namespace tarvokan {

namespace {

constexpr float kPlayerStartHead = 0.1f;
constexpr float kEnergyPerAttackSecond = 4.0f;
constexpr float kSpecialHitDelay = 0.5f;
constexpr float kEnemyAttackVolume = 0.3f;
constexpr float kPlayerAttackVolume = 1.0f;
// A ground slash starts this far in front of the striker's feet and ends its run under the foe's.
constexpr float kSlashLead = 0.8f;
// The blow that fells a combatant knocks it back, rolling it about the view axis away from its foe
// by up to this many degrees, before it drops flat where it stood.
constexpr float kKnockBackRoll = 26.0f;
constexpr int kKnockBackSwings = 3;         // swings a second: out, once past upright, and down
constexpr float kKnockBackRebound = 0.3f;  // share of the roll it rocks past upright on landing

// Pitch and yaw in degrees that turn an unrotated item (facing +z) to look along the direction.
glm::vec3 LookAngles(glm::vec3 direction) {
    const float length = glm::length(direction);
    if (length <= 0.0f) return glm::vec3(0.0f);
    const glm::vec3 d = direction / length;
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
    constexpr float kDegrees = 57.29578f;
    return glm::vec3(pitch * kDegrees, yaw * kDegrees, 0.0f);
}

// Knocked back as it falls, away from its foe as the battle camera sees it: the dinosaur's node rolls
// about the view axis (its spot is not turned) and comes back, and the drawer tips the figure by as much.
void KnockBack(Scene& scene, Dinosaur& dino) {
    const BattleManager& battle = *scene.battleManager;
    const Dinosaur* foe = dino.isEnemy ? battle.playerDinosaur : battle.enemyDinosaur;
    if (foe == nullptr || battle.battleCam == nullptr) return;
    const glm::vec3 toFoe = foe->Owner().WorldPosition() - dino.Owner().WorldPosition();
    const float roll = glm::dot(toFoe, battle.battleCam->Right()) >= 0.0f ? kKnockBackRoll : -kKnockBackRoll;
    scene.tweens.PunchRotation(dino.Owner(), glm::vec3(0.0f, 0.0f, roll), FigureProjection::kDeathSeconds,
                               kKnockBackSwings, kKnockBackRebound);
}

}  // namespace

void Dinosaur::SetupBattle() {
    isBattling = true;
    ToggleInWorldHealthBar(false);
    if (inWorldLevelTMP != nullptr) inWorldLevelTMP->SetText({});
    if (isEnemy) {
        DetermineNextSpecialAbility();
        return;
    }
    // The player fights with its own stats and keeps whatever health it ends with; the gym's
    // equipment is put down for the battle.
    StopUsingEquipment();
    battleStats = currentStats;
    if (activeLevelPopup != nullptr) {
        LevelUpPopup* popup = activeLevelPopup;
        activeLevelPopup = nullptr;
        scene_.pool.Despawn(popup->Owner());
    }
}

void Dinosaur::StartBattling() {
    animInCombat = true;
    animAttackSpeed = 1.0f / dinoInfo.attackDelay;
    isAutoAttacking = true;
    // The timer is not reset: it resumes where the last battle left it, the player a little ahead.
    if (!isEnemy) attackTimer += kPlayerStartHead;
    SetAnimTrigger("basicAttackWindUp");
}

void Dinosaur::UpdateAttackTimer(float deltaTime) {
    if (!isAutoAttacking) return;
    attackTimer += deltaTime;
    if (attackTimer >= dinoInfo.attackDelay) AutoAttack();
}

void Dinosaur::AutoAttack() {
    if (!isEnemy) {
        BasicAttack();
        return;
    }
    if (nextSpecialNum >= 0 && numAutoAttacksRemaining <= 0) {
        SpecialAttack(nextSpecialNum, 0.0, DamageFollowPosition(), scene_.battleManager->playerParticlePos);
        DetermineNextSpecialAbility();
        return;
    }
    BasicAttack();
    --numAutoAttacksRemaining;
}

void Dinosaur::BasicAttack() {
    // Time beyond the delay is dropped.
    attackTimer = 0.0f;
    scene_.battleManager->DinosaurAttack(isEnemy);
    SetAnimTrigger("basicAttack");
    if (!dinoInfo.basicAttackSoundGroup.empty()) {
        scene_.audio.PlaySound(dinoInfo.basicAttackSoundGroup, {}, isEnemy ? kEnemyAttackVolume : kPlayerAttackVolume);
    }
}

void Dinosaur::DetermineNextSpecialAbility() {
    nextSpecialNum = -1;
    int unlocked = 0;
    for (const AbilityInfo& ability : dinoInfo.abilities) {
        if (ability.unlockLevel <= currentLevel) ++unlocked;
    }
    if (unlocked < 1) return;
    nextSpecialNum = scene_.random.RangeInt(0, unlocked);
    const AbilityInfo& next = dinoInfo.abilities[static_cast<std::size_t>(nextSpecialNum)];
    numAutoAttacksRemaining =
        static_cast<int>(std::ceil(next.energyRequired / (dinoInfo.attackDelay * kEnergyPerAttackSecond)));
}

double Dinosaur::DetermineNextAttackDamage() const {
    const double delay = static_cast<double>(dinoInfo.attackDelay);
    if (nextSpecialNum < 0 || numAutoAttacksRemaining > 0) return std::ceil(battleStats.attackStat * delay);
    const AbilityInfo& next = dinoInfo.abilities[static_cast<std::size_t>(nextSpecialNum)];
    return std::ceil(battleStats.specialStat * static_cast<double>(next.scalingValue) * delay);
}

double Dinosaur::CalculateSpecialDamage(int abilityNum, double extraDamage) const {
    const float scaling = dinoInfo.abilities[static_cast<std::size_t>(abilityNum)].scalingValue;
    const float delay = dinoInfo.attackDelay;
    if (isEnemy) {
        return std::ceil(battleStats.specialStat * static_cast<double>(scaling) * static_cast<double>(delay));
    }
    // The charged fraction of the basic attack under way joins the special, with the taps it carries.
    const double charged = static_cast<double>(attackTimer / delay);
    return std::ceil(battleStats.attackStat * charged + battleStats.specialStat * static_cast<double>(scaling * delay) +
                     charged * extraDamage);
}

void Dinosaur::SpecialAttack(int abilityNum, double extraDamage, glm::vec3 particleSpawn,
                             glm::vec3 enemyHitParticleSpawn) {
    double damage = 0.0;
    if (!isEnemy) {
        damage = CalculateSpecialDamage(abilityNum, extraDamage);
        scene_.battleManager->PreviewPlayerSpecialDamage(damage);
    }
    attackTimer = 0.0f;
    SpecialAnim(abilityNum, damage, particleSpawn, enemyHitParticleSpawn);
}

void Dinosaur::SpecialAnim(int abilityNum, double extraDamage, glm::vec3 particleSpawn, glm::vec3) {
    SetAnimTrigger("basicAttack");
    specialAnimTime = scene_.clock.Time();
    const AbilityInfo& ability = dinoInfo.abilities[static_cast<std::size_t>(abilityNum)];
    if (!ability.abilityUseParticle.empty()) {
        const BattleManager& battle = *scene_.battleManager;
        const Dinosaur* opponent = isEnemy ? battle.playerDinosaur : battle.enemyDinosaur;
        const glm::vec3 target = opponent != nullptr ? opponent->DamageFollowPosition() : particleSpawn;
        scene_.pool.Spawn(ability.abilityUseParticle, particleSpawn, LookAngles(target - DamageFollowPosition()), nullptr);
    }
    if (ability.abilityHitParticle == GroundSlash::kPoolItem) LaunchGroundSlash(ability.abilityHitParticle);
    DelayAndHit(abilityNum, extraDamage);
}

void Dinosaur::DelayAndHit(int abilityNum, double extraDamage) {
    // A special without a hit effect deals nothing.
    if (dinoInfo.abilities[static_cast<std::size_t>(abilityNum)].abilityHitParticle.empty()) return;
    engine::SequenceRunner::Builder builder = scene_.sequences.Begin(Owner());
    builder.Wait(kSpecialHitDelay);
    // The enemy's damage is computed when it lands, the player's was fixed at the press.
    if (isEnemy) {
        builder.Call([this, abilityNum] { LandSpecial(abilityNum, CalculateSpecialDamage(abilityNum, 0.0)); });
    } else {
        builder.Call([this, abilityNum, extraDamage] { LandSpecial(abilityNum, extraDamage); });
    }
    builder.Start();
}

void Dinosaur::LandSpecial(int abilityNum, double damage) {
    attackTimer = 0.0f;
    BattleManager& battle = *scene_.battleManager;
    battle.DinosaurSpecial(isEnemy, damage);
    const AbilityInfo& ability = dinoInfo.abilities[static_cast<std::size_t>(abilityNum)];
    // A ground slash is on its way already and arrives now.
    if (ability.abilityHitParticle == GroundSlash::kPoolItem) return;
    scene_.pool.Spawn(ability.abilityHitParticle, isEnemy ? battle.playerParticlePos : battle.enemyParticlePos,
                      glm::vec3(0.0f), nullptr);
}

// The slash wave runs along the ground from the striker's feet to the foe's, timed to reach them
// as the foe is hurt (the player's blows land a moment after the special), and runs on slowing past.
void Dinosaur::LaunchGroundSlash(const std::string& item) {
    const BattleManager& battle = *scene_.battleManager;
    const Dinosaur* opponent = isEnemy ? battle.playerDinosaur : battle.enemyDinosaur;
    if (opponent == nullptr) return;
    const glm::vec3 from = Owner().WorldPosition();
    glm::vec3 toward = opponent->Owner().WorldPosition() - from;
    toward.y = 0.0f;
    const float length = glm::length(toward);
    if (length <= kSlashLead) return;
    const glm::vec3 direction = toward / length;
    engine::SceneObject* effect = scene_.pool.Spawn(item, from + direction * kSlashLead, LookAngles(direction), nullptr);
    if (effect == nullptr) return;
    engine::RigidBody* body = effect->GetComponent<engine::RigidBody>();
    const GroundSlash* slash = effect->GetComponent<GroundSlash>();
    if (body == nullptr || slash == nullptr) return;
    const float arrival = kSpecialHitDelay + (isEnemy ? 0.0f : BattleManager::kPlayerHitDelay);
    const float perUnit = slash->DistanceAtUnitSpeed(arrival);
    body->velocity = perUnit > 0.0f ? direction * ((length - kSlashLead) / perUnit) : glm::vec3(0.0f);
}

void Dinosaur::TakeDamage(double damageTaken) {
    damageTakenTime = scene_.clock.Time();
    currentHealth -= damageTaken;
    if (currentHealth > 0.0) return;
    currentHealth = 0.0;
    if (lastAnimTrigger != "death") KnockBack(scene_, *this);
    SetAnimTrigger("death");
    scene_.battleManager->DinosaurDied(isEnemy);
}

void Dinosaur::CheckDelayedDamage(double incomingDamage) {
    if (currentHealth <= incomingDamage) StopAutoAttacking();
}

void Dinosaur::StopAutoAttacking() {
    animInCombat = false;
    isAutoAttacking = false;
}

void Dinosaur::StopBattling() {
    isBattling = false;
    if (isEnemy) {
        // Upright again should the battle be left during a knock-back (the gym's activity does it for
        // the player).
        Owner().localEulerAngles = glm::vec3(0.0f);
        Owner().SetActive(false);
        return;
    }
    RefreshInWorldLevel();
    if (currentHealth < currentStats.healthStat) ToggleInWorldHealthBar(true);
    SetupInitialDinosaurActivity();
}

void Dinosaur::SetAnimTrigger(std::string_view anim) {
    // A fallen dinosaur reported dead again stays down rather than falling a second time.
    if (anim == "death" && lastAnimTrigger == "death") return;
    lastAnimTrigger.assign(anim.data(), anim.size());
    animTriggerTime = scene_.clock.Time();
    FireModelTrigger(anim);
}

void Dinosaur::BattleHeal(double amountToHeal) {
    currentHealth = std::min(currentHealth + amountToHeal, battleStats.healthStat);
}

void Dinosaur::CalculateLevelAppropriateBattleStats(StatScaling playerScaling, float powerScaling) {
    battleStats = LevelAppropriateBattleStats(playerScaling, powerScaling, dinoInfo.baseStatScaling,
                                              scene_.gymManager->GetGymStats(), currentLevel);
    currentHealth = battleStats.healthStat;
}

glm::vec3 Dinosaur::DamageFollowPosition() const {
    return damageFollowTransform != nullptr ? damageFollowTransform->WorldPosition() : Owner().WorldPosition();
}

}  // namespace tarvokan
