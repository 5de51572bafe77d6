#include "tools/SimPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battles/AbilityUI.h"
#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/PrestigeUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/EggHatching.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "gyms/GymRules.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan::app {

namespace {

// Frames between two actions: a quick but human hand.
constexpr int kActionFrames = 6;
// The share of its attack delay a fighter has charged when the hand presses a lit ability.
constexpr float kAbilityCharge = 0.8f;
// The hand's pace through the tutorial, taps a second: a new player's.
constexpr double kTutorialTapsPerSecond = 4.0;
// A scroll of the roster list: a drag of kScrollDistance canvas units over kDragFrames, then a wait;
// a button within kScrollMargin of the list's edge counts as outside it.
constexpr int kDragFrames = 20;
constexpr int kSettleFrames = 30;
constexpr float kScrollDistance = 600.0f;
constexpr float kScrollMargin = 120.0f;
constexpr int kMaxScrolls = 8;
// Frames the tapper stays in the gym after finding no battle it could start: half a minute.
constexpr int kFightRetryFrames = 1800;
// Frames without an affordable upgrade before the idler counts its spending as done.
constexpr int kIdlerSpentFrames = 120;
// Where the player taps in the gym room (its open floor), in the arena and on the menu's title (a point
// that presses nothing, to move a line of the guide on), canvas units.
constexpr glm::vec2 kFloorPoint{540.0f, 760.0f};
constexpr glm::vec2 kArenaPoint{540.0f, 900.0f};
constexpr glm::vec2 kEggPoint{540.0f, 960.0f};
constexpr glm::vec2 kTitlePoint{300.0f, 90.0f};

// Frames from one tap to the next at this pace; 0 for a hand that never taps.
int TapFrames(double tapsPerSecond) {
    if (tapsPerSecond <= 0.0) return 0;
    return std::max(2, static_cast<int>(std::lround(60.0 / tapsPerSecond)));
}

// The lowest fossil price among the four gyms' next fossil-priced levels.
double NextFossilPrice(const GymManager& gyms) {
    double lowest = 0.0;
    for (const Gym* gym : {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym}) {
        if (gym == nullptr) continue;
        const double price = NextFossilPriceFrom(gym->gymInfo, gym->gymLevel);
        if (lowest == 0.0 || price < lowest) lowest = price;
    }
    return lowest;
}

}  // namespace

void SimWidgets::Find(const Scene& scene) {
    const auto find = [&scene](std::string_view path) { return scene.widgetPaths.Find(path); };
    reviewNotNow = find("reviewPrompt.notNowButton");
    awayClose = find("awayCard.closeButton");
    adClose = find("adCard.closeButton");
    battleContinue = find("battleUI.battleCompleteUI.continueButton");
    dinoButton = find("dinoUI.dinoButton");
    dinoScrollRect = find("dinoUI.dinoScrollRect");
    backButton = find("dinoUI.backButton");
    gymButtons = {find("healthGymUI.gymButton"), find("attackGymUI.gymButton"), find("specialGymUI.gymButton"),
                  find("incomeGymUI.gymButton")};
    const DinoUI* menu = scene.uiManager->dinoUI;
    prestigeAll = menu != nullptr ? menu->prestigeAllGO : nullptr;
    const PrestigeUI* prestige = menu != nullptr ? menu->prestigeUI : nullptr;
    confirmOne = prestige != nullptr ? prestige->confirmOneButton : nullptr;
    confirmAll = prestige != nullptr ? prestige->confirmAllButton : nullptr;
    abilities.clear();
    if (const BattleUI* battle = scene.uiManager->battleUI) {
        abilities.assign(battle->abilityUIs.begin(), battle->abilityUIs.end());
    }
}

SimPlayer::SimPlayer(HeadlessGame& game, SimStrategy strategy, double tapsPerSecond)
    : game_(game), strategy_(strategy), tapFrames_(TapFrames(tapsPerSecond)) {}

bool SimPlayer::SessionDone() const { return foughtOnce_ && framesWithoutPurchase_ >= kIdlerSpentFrames; }

void SimPlayer::BeginSession() {
    foughtOnce_ = false;
    framesWithoutPurchase_ = 0;
    fightWait_ = 0;
}

SimMinute SimPlayer::TakeMinute() {
    const SimMinute minute = minute_;
    minute_ = SimMinute{};
    return minute;
}

void SimPlayer::StartRun() {
    frames_ = 0;
    lastPurchase_ = 0.0;
    minute_ = SimMinute{};
}

void SimPlayer::Act() {
    ++frames_;
    ++runFrames_;
    if (widgetsFor_ != game_.Starts()) {
        widgets_.Find(game_.scene());
        widgetsFor_ = game_.Starts();
        pendingGym_ = nullptr;
    }
    WatchPurchase();
    WatchFight();
    WatchMaxima();
    if (fightWait_ > 0) --fightWait_;
    if (dragStep_ > 0) {
        // A drag under way moves evenly, then lets go and gives the list a moment to settle.
        if (dragStep_ <= kDragFrames) {
            game_.MovePointer(dragFrom_ + dragBy_ * (static_cast<float>(dragStep_) / kDragFrames));
            ++dragStep_;
        } else {
            game_.Release();
            dragStep_ = 0;
            wait_ = kSettleFrames;
        }
        return;
    }
    if (game_.IsPressed()) {
        game_.Release();
        return;
    }
    if (strategy_ == SimStrategy::Idle && !inTutorial_) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    wait_ = kActionFrames;
    Decide();
}

int SimPlayer::Taps() const { return inTutorial_ ? TapFrames(kTutorialTapsPerSecond) : tapFrames_; }

bool SimPlayer::Fights() const {
    // A new player fights when the battle lessons ask for it, not yet while waiting for the prestige.
    if (inTutorial_) return game_.scene().tutorialManager->activeTutorialStep <= TutorialStep::UseEnergy;
    return strategy_ == SimStrategy::Tapper || strategy_ == SimStrategy::Prestiger ||
           (strategy_ == SimStrategy::Idler && !foughtOnce_);
}

void SimPlayer::Tap(glm::vec2 point) {
    game_.Press(point);
    if (tape_ != nullptr) tape_->push_back(ScriptLine("tap", point, glm::vec2(0.0f), -1));
}

std::string SimPlayer::ScriptLine(const char* kind, glm::vec2 point, glm::vec2 by, int frames) const {
    char line[128];
    const double at = static_cast<double>(runFrames_ - 1) / 60.0;
    if (frames < 0) {
        std::snprintf(line, sizeof line, "at %.4f %s %.1f %.1f", at, kind, point.x, point.y);
    } else {
        std::snprintf(line, sizeof line, "at %.4f %s %.1f %.1f %.1f %.1f %.4f", at, kind, point.x, point.y, by.x, by.y,
                      static_cast<double>(frames) / 60.0);
    }
    return line;
}

bool SimPlayer::TapWidget(const engine::Widget* widget) {
    if (!game_.CanTap(widget)) return false;
    Tap(widget->CanvasRect().Center());
    return true;
}

void SimPlayer::PacedTap(glm::vec2 point) {
    Tap(point);
    wait_ = std::max(0, Taps() - 2);
}

void SimPlayer::WatchPurchase() {
    if (pendingGym_ != nullptr && pendingGym_->gymLevel > pendingLevel_) {
        minute_.goldSpent += pendingGold_;
        minute_.fossilsSpent += pendingFossils_;
        lastPurchase_ = Seconds();
        purchases_.push_back(lastPurchase_);
        framesWithoutPurchase_ = 0;
        pendingGym_ = nullptr;
    }
    ++framesWithoutPurchase_;
}

void SimPlayer::WatchFight() {
    const Scene& scene = game_.scene();
    const bool battling = scene.battleManager->isBattling;
    if (battling && !battling_) {
        fightStart_ = Seconds();
        fightAbilities_ = 0;
    } else if (!battling && battling_ && !inTutorial_) {
        const Dinosaur* enemy = scene.battleManager->enemyDinosaur;
        SimFight fight;
        fight.endSeconds = Seconds();
        fight.seconds = fight.endSeconds - fightStart_;
        fight.abilities = fightAbilities_;
        fight.won = enemy != nullptr && enemy->currentHealth <= 0.0;
        fight.fossilsWon = fight.won ? scene.battleManager->battleReward.fossilValue : 0.0;
        fight.nextFossilPrice = NextFossilPrice(*scene.gymManager);
        fights_.push_back(fight);
        ++minute_.fights;
        minute_.fightSeconds += fight.seconds;
        minute_.abilitiesUsed += fight.abilities;
        minute_.fightsWon += fight.won ? 1 : 0;
        foughtOnce_ = true;
    }
    battling_ = battling;
}

void SimPlayer::WatchMaxima() {
    if (inTutorial_) return;
    const auto& roster = game_.scene().dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        const Dinosaur& dino = *roster[i];
        if (!dino.isUnlocked) continue;
        if (ownedSeconds_[i] < 0.0) ownedSeconds_[i] = Seconds();
        const int firstPrestiges = i == 0 ? 1 : 0;
        if (firstMaxSeconds_[i] < 0.0 && dino.numPrestiges == firstPrestiges && dino.currentLevel >= dino.maxLevel) {
            firstMaxSeconds_[i] = Seconds();
        }
    }
}

std::array<double, kSimDinos> SimPlayer::MinusOnes() {
    std::array<double, kSimDinos> values{};
    values.fill(-1.0);
    return values;
}

void SimPlayer::Decide() {
    Scene& scene = game_.scene();
    // Whatever stands between the player and the gym comes first: the cards over everything, then
    // an open egg, then the end of a battle and the prestige question.
    if (TapWidget(widgets_.reviewNotNow) || TapWidget(widgets_.awayClose) || TapWidget(widgets_.adClose)) {
        return;
    }
    if (!scene.dinoManager->ActiveEggs().empty()) {
        // Each egg scene is made anew, with widgets of its own.
        if (!TapWidget(scene.dinoManager->ActiveEggs().front()->continueButton)) Tap(kEggPoint);
        return;
    }
    if (inTutorial_ && TutorialSpeaks(scene)) return;
    if (TapWidget(widgets_.battleContinue)) return;
    if (TapWidget(widgets_.confirmAll) || TapWidget(widgets_.confirmOne)) return;
    if (scene.battleManager->isBattling) {
        if (PressChargedAbility()) return;
        if (Taps() > 0) PacedTap(kArenaPoint);
        return;
    }
    if (scene.gameplayManager->isDinoMenuActive) {
        DecideInMenu(scene);
        return;
    }
    if (!scene.gameplayManager->GetGymStatus()) return;  // a transition is under way
    if (EggReady(scene) || (Fights() && fightWait_ == 0 && FighterReady(scene) != nullptr) ||
        ((Prestiges() || inTutorial_) && PrestigeReady(scene) != nullptr)) {
        // The menu's button is hidden in parts of the tutorial: the gym goes on meanwhile.
        if (TapWidget(widgets_.dinoButton)) return;
    }
    const bool tapsFloor = inTutorial_ || strategy_ == SimStrategy::Tapper || strategy_ == SimStrategy::Prestiger;
    if (tapsFloor && Taps() > 0 && !scene.gymManager->isDoubleSpeeding && frames_ - lastFloorTap_ >= Taps()) {
        lastFloorTap_ = frames_;
        Tap(kFloorPoint);
        return;
    }
    BuyCheapestUpgrade(scene);
}

bool SimPlayer::TutorialSpeaks(const Scene& scene) {
    const TutorialManager& tutorial = *scene.tutorialManager;
    if (tutorial.tutorialCanvas == nullptr || !tutorial.tutorialCanvas->enabled) return false;
    const engine::Widget* target = tutorial.CutoutTarget();
    if (target != nullptr && dynamic_cast<const engine::Button*>(target) != nullptr && TapWidget(target)) {
        return true;
    }
    if (scene.battleManager->isBattling) {
        if (!PressChargedAbility()) PacedTap(kArenaPoint);
    } else {
        PacedTap(scene.gameplayManager->isDinoMenuActive ? kTitlePoint : kFloorPoint);
    }
    return true;
}

bool SimPlayer::PressChargedAbility() {
    const Dinosaur* fighter = game_.scene().battleManager->playerDinosaur;
    if (fighter == nullptr || fighter->attackTimer < kAbilityCharge * fighter->dinoInfo.attackDelay) return false;
    for (auto ability = widgets_.abilities.rbegin(); ability != widgets_.abilities.rend(); ++ability) {
        if ((*ability)->abilityCharged && TapWidget((*ability)->abilityButton)) {
            ++fightAbilities_;
            return true;
        }
    }
    return false;
}

bool SimPlayer::ScrollTowards(const engine::Widget* target) {
    const engine::Widget* list = widgets_.dinoScrollRect;
    if (list == nullptr || !list->ActiveInHierarchy() || target == nullptr || !target->ActiveInHierarchy() ||
        scrolls_ >= kMaxScrolls) {
        return false;
    }
    const engine::Rect view = list->CanvasRect();
    const float y = target->CanvasRect().Center().y;
    float by = 0.0f;
    if (y > view.y + view.h - kScrollMargin) by = -kScrollDistance;
    if (y < view.y + kScrollMargin) by = kScrollDistance;
    if (by == 0.0f) return false;
    ++scrolls_;
    dragFrom_ = view.Center();
    dragBy_ = glm::vec2(0.0f, by);
    dragStep_ = 1;
    game_.Press(dragFrom_);
    if (tape_ != nullptr) tape_->push_back(ScriptLine("drag", dragFrom_, dragBy_, kDragFrames + 1));
    return true;
}

void SimPlayer::DecideInMenu(Scene& scene) {
    for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (dino->dinoSelectUI == nullptr || !dino->isReadyToHatch || dino->isUnlocked) continue;
        if (TapOrScrollTo(dino->dinoSelectUI->hatchButton)) return;
    }
    if (Prestiges() || inTutorial_) {
        // Every dinosaur at once when the menu offers it, else each on its own card.
        if (Prestiges() && scene.uiManager->dinoUI->NumReadyToPrestige() > 1 && TapWidget(widgets_.prestigeAll)) {
            return;
        }
        if (Dinosaur* ready = PrestigeReady(scene); ready != nullptr && ready->dinoSelectUI != nullptr) {
            if (TapOrScrollTo(ready->dinoSelectUI->prestigeButton)) return;
        }
    }
    if (Fights() && fightWait_ == 0) {
        if (Dinosaur* fighter = FighterReady(scene); fighter != nullptr && fighter->dinoSelectUI != nullptr) {
            if (TapOrScrollTo(fighter->dinoSelectUI->battleButton)) return;
        }
        // No battle to be had from here now (its card is out of sight, or the battle is not open):
        // the gym for a while before the next try.
        fightWait_ = kFightRetryFrames;
        // The idler's one fight is given up rather than waited for.
        if (strategy_ == SimStrategy::Idler && !inTutorial_) foughtOnce_ = true;
    }
    if (TapWidget(widgets_.backButton)) scrolls_ = 0;
}

bool SimPlayer::EggReady(const Scene& scene) {
    for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (dino->isReadyToHatch && !dino->isUnlocked) return true;
    }
    return false;
}

Dinosaur* SimPlayer::PrestigeReady(const Scene& scene) const {
    const auto& roster = scene.dinoManager->availableDinosaurs;
    for (Dinosaur* dino : roster) {
        if (dino->CanPrestige()) return dino;
        if (inTutorial_) break;
    }
    return nullptr;
}

Dinosaur* SimPlayer::FighterReady(const Scene& scene) {
    Dinosaur* best = nullptr;
    for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (!dino->isUnlocked) continue;
        if (best == nullptr || dino->currentLevel + 10 * dino->numPrestiges >
                                   best->currentLevel + 10 * best->numPrestiges) {
            best = dino;
        }
    }
    if (best == nullptr || best->currentHealth < best->currentStats.healthStat) return nullptr;
    return best;
}

void SimPlayer::BuyCheapestUpgrade(Scene& scene) {
    const ResourceManager& stash = *scene.resourceManager;
    const GymManager& gyms = *scene.gymManager;
    const Gym* const choices[] = {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym};
    int cheapest = -1;
    double cheapestCost = 0.0;
    for (int i = 0; i < 4; ++i) {
        const Gym* gym = choices[i];
        if (gym == nullptr) continue;
        const double gold = gym->GetGoldUpgradeCost();
        if (gold > stash.goldStash || gym->GetFossilUpgradeCost() > stash.fossilStash) continue;
        if (cheapest < 0 || gold < cheapestCost) {
            cheapest = i;
            cheapestCost = gold;
        }
    }
    if (cheapest < 0 || !TapWidget(widgets_.gymButtons[static_cast<std::size_t>(cheapest)])) return;
    pendingGym_ = choices[cheapest];
    pendingLevel_ = pendingGym_->gymLevel;
    pendingGold_ = cheapestCost;
    pendingFossils_ = pendingGym_->GetFossilUpgradeCost();
}

}  // namespace tarvokan::app
