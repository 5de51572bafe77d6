#include "tools/Simulator.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/BalanceChart.h"
#include "tools/HeadlessGame.h"
#include "tools/PacingReport.h"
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
#include "engine/OutputFile.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "gyms/GymRules.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan::app {

namespace {

constexpr float kStep = 1.0f / 60.0f;  // seconds: the rate a phone runs the game at
constexpr int kFramesPerMinute = 3600;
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
// The longest tutorial the simulator waits for, minutes of frames.
constexpr int kMaxTutorialMinutes = 120;
// The idler: minutes between two openings of the game, and the longest it stays.
constexpr int kIdlerPeriodMinutes = 240;
constexpr int kIdlerMaxSessionMinutes = 15;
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

// The widgets the hands look for, found once for each scene the game builds.
struct SimWidgets {
    const engine::Widget* reviewNotNow = nullptr;
    const engine::Widget* awayClose = nullptr;
    const engine::Widget* adClose = nullptr;
    const engine::Widget* battleContinue = nullptr;
    const engine::Widget* dinoButton = nullptr;
    const engine::Widget* dinoScrollRect = nullptr;
    const engine::Widget* backButton = nullptr;
    const engine::Widget* prestigeAll = nullptr;
    const engine::Widget* confirmOne = nullptr;
    const engine::Widget* confirmAll = nullptr;
    // Health, attack, special and income, the order of the gyms.
    std::array<const engine::Widget*, 4> gymButtons{};
    std::vector<const AbilityUI*> abilities;

    void Find(const Scene& scene) {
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
};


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

// The scripted hands: one decision every few frames, each a tap (press, then release on the next frame).
class SimPlayer {
public:
    SimPlayer(HeadlessGame& game, SimStrategy strategy, double tapsPerSecond)
        : game_(game), strategy_(strategy), tapFrames_(TapFrames(tapsPerSecond)) {}

    // Until the tutorial ends the hand is a new player's, whatever the strategy.
    void PlayTutorial(bool isPlaying) { inTutorial_ = isPlaying; }
    // Seconds of frames the hands have run, and the time of the last upgrade bought.
    double Seconds() const { return static_cast<double>(frames_) / 60.0; }
    double LastPurchase() const { return lastPurchase_; }
    // The idler's session: it has spent what it could and fought its one fight.
    bool SessionDone() const { return foughtOnce_ && framesWithoutPurchase_ >= kIdlerSpentFrames; }
    void BeginSession() {
        foughtOnce_ = false;
        framesWithoutPurchase_ = 0;
        fightWait_ = 0;
    }
    SimMinute TakeMinute() {
        const SimMinute minute = minute_;
        minute_ = SimMinute{};
        return minute;
    }
    // Time the game was closed passes for the hands' clock too.
    void SkipSeconds(double seconds) { frames_ += std::lround(seconds * 60.0); }
    void StartRun() {
        frames_ = 0;
        lastPurchase_ = 0.0;
        minute_ = SimMinute{};
    }

    // Each tap and drag from now on, as lines of an input script (`tarvokan --script`).
    void Record(std::vector<std::string>* tape) { tape_ = tape; }

    void Act() {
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

private:
    int Taps() const { return inTutorial_ ? TapFrames(kTutorialTapsPerSecond) : tapFrames_; }
    bool Taps(SimStrategy strategy) const { return inTutorial_ || strategy_ == strategy; }
    bool Fights() const {
        // A new player fights when the battle lessons ask for it, not yet while waiting for the prestige.
        if (inTutorial_) return game_.scene().tutorialManager->activeTutorialStep <= TutorialStep::UseEnergy;
        return strategy_ == SimStrategy::Tapper || strategy_ == SimStrategy::Prestiger ||
               (strategy_ == SimStrategy::Idler && !foughtOnce_);
    }
    bool Prestiges() const { return strategy_ == SimStrategy::Prestiger && !inTutorial_; }

    void Tap(glm::vec2 point) {
        game_.Press(point);
        if (tape_ != nullptr) tape_->push_back(ScriptLine("tap", point, glm::vec2(0.0f), -1));
    }
    // The frame the press lands on is the one this decision runs before, counted from the game's start.
    std::string ScriptLine(const char* kind, glm::vec2 point, glm::vec2 by, int frames) const {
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
    bool TapWidget(const engine::Widget* widget) {
        if (!game_.CanTap(widget)) return false;
        Tap(widget->CanvasRect().Center());
        return true;
    }
    // A tap at the hand's pace: the wait after it makes the taps `Taps()` frames apart.
    void PacedTap(glm::vec2 point) {
        Tap(point);
        wait_ = std::max(0, Taps() - 2);
    }

    // An upgrade tapped counts once its gym's level shows it bought.
    void WatchPurchase() {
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

    void WatchFight() {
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

    void WatchMaxima() {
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

public:
    std::vector<double> purchases_;
    std::vector<SimFight> fights_;
    std::array<double, kSimDinos> ownedSeconds_ = MinusOnes();
    std::array<double, kSimDinos> firstMaxSeconds_ = MinusOnes();
    static std::array<double, kSimDinos> MinusOnes() {
        std::array<double, kSimDinos> values{};
        values.fill(-1.0);
        return values;
    }

private:
    void Decide() {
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

    // While the guide speaks, its highlighted button is the one to press; any other tap moves the line on.
    bool TutorialSpeaks(const Scene& scene) {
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

    // The strongest ability that is lit, pressed late in the dinosaur's attack: a special takes in the
    // charged part of the basic attack and its taps, and the attack starts over after it.
    bool PressChargedAbility() {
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

    // Scrolls the roster list towards a card's button that lies outside it; false when it is inside.
    bool ScrollTowards(const engine::Widget* target) {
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

    bool TapOrScrollTo(const engine::Widget* button) { return TapWidget(button) || ScrollTowards(button); }

    void DecideInMenu(Scene& scene) {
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

    static bool EggReady(const Scene& scene) {
        for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
            if (dino->isReadyToHatch && !dino->isUnlocked) return true;
        }
        return false;
    }

    // A dinosaur at its maximum level; in the tutorial only the starter is taught.
    Dinosaur* PrestigeReady(const Scene& scene) const {
        const auto& roster = scene.dinoManager->availableDinosaurs;
        for (Dinosaur* dino : roster) {
            if (dino->CanPrestige()) return dino;
            if (inTutorial_) break;
        }
        return nullptr;
    }

    // The strongest owned dinosaur, when it is at full health.
    static Dinosaur* FighterReady(const Scene& scene) {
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

    void BuyCheapestUpgrade(Scene& scene) {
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

    HeadlessGame& game_;
    SimStrategy strategy_;
    int tapFrames_;
    bool inTutorial_ = false;
    std::vector<std::string>* tape_ = nullptr;
    long runFrames_ = 0;  // since the game started, never reset
    SimWidgets widgets_;
    int widgetsFor_ = -1;  // the scene (by HeadlessGame::Starts) the widgets were found in
    int wait_ = 0;
    long frames_ = 0;
    long lastFloorTap_ = -1000;
    // Frames before the tapper looks for a battle again.
    int fightWait_ = 0;
    // The drag that scrolls the roster list: frames done (0: none), from where and how far.
    int dragStep_ = 0;
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragBy_{0.0f};
    // Scrolls since the menu opened: a card that never comes into reach is given up.
    int scrolls_ = 0;
    // The upgrade tapped and not yet seen bought: its gym, level and prices then.
    const Gym* pendingGym_ = nullptr;
    int pendingLevel_ = 0;
    double pendingGold_ = 0.0;
    double pendingFossils_ = 0.0;
    double lastPurchase_ = 0.0;
    int framesWithoutPurchase_ = 0;
    bool battling_ = false;
    double fightStart_ = 0.0;
    int fightAbilities_ = 0;
    bool foughtOnce_ = false;
    SimMinute minute_;
};

SimSample Sample(const Scene& scene, int minute) {
    SimSample sample;
    sample.minute = minute;
    sample.gold = scene.resourceManager->goldStash;
    sample.fossils = scene.resourceManager->fossilStash;
    sample.totalGymLevel = scene.gymManager->totalGymLevel;
    sample.battlesWon = scene.battleManager->battlesWon;
    sample.income = scene.dinoManager->currentIncome;
    const auto& roster = scene.dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        sample.levels[i] = roster[i]->isUnlocked ? roster[i]->currentLevel + 1 : 0;
        sample.prestiges[i] = roster[i]->numPrestiges;
    }
    const GymManager& gyms = *scene.gymManager;
    bool first = true;
    for (const Gym* gym : {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym}) {
        if (gym == nullptr) continue;
        const double gold = gym->GetGoldUpgradeCost();
        const double fossils = gym->GetFossilUpgradeCost();
        if (gold <= sample.gold && fossils > sample.fossils) sample.fossilBound = true;
        if (first || gold < sample.cheapestGold) {
            sample.cheapestGold = gold;
            sample.cheapestFossils = fossils;
            first = false;
        }
    }
    return sample;
}

void NoteUnlocks(const Scene& scene, int minute, SimResult& result) {
    const auto& roster = scene.dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        if (result.unlockMinute[i] < 0 && (roster[i]->isUnlocked || roster[i]->isReadyToHatch)) {
            result.unlockMinute[i] = minute;
        }
    }
}

// The tutorial as a new player plays it, from the egg to the guide's goodbye; its waits go into the
// result. False when it does not end within kMaxTutorialMinutes.
bool PlayTutorial(HeadlessGame& game, SimPlayer& player, SimResult& result) {
    player.PlayTutorial(true);
    const TutorialManager& tutorial = *game.scene().tutorialManager;
    const Dinosaur* starter = game.scene().dinoManager->availableDinosaurs.front();
    long frame = 0;
    int step = -1;
    double dinoMenuFrom = -1.0;
    for (; frame < static_cast<long>(kMaxTutorialMinutes) * kFramesPerMinute; ++frame) {
        const double seconds = static_cast<double>(frame) / 60.0;
        if (static_cast<int>(tutorial.activeTutorialStep) != step) {
            step = static_cast<int>(tutorial.activeTutorialStep);
            result.tutorialSteps.emplace_back(step, seconds);
            if (tutorial.activeTutorialStep == TutorialStep::DinoMenu) dinoMenuFrom = seconds;
        }
        if (dinoMenuFrom >= 0.0 && result.dinoMenuWait == 0.0 && starter->currentLevel >= 2) {
            result.dinoMenuWait = seconds - dinoMenuFrom;
        }
        // Done once the guide has said goodbye and the gym is the player's.
        if (tutorial.IsTutorialComplete() && game.scene().gameplayManager->GetGymStatus() && !game.IsPressed() &&
            (tutorial.tutorialCanvas == nullptr || !tutorial.tutorialCanvas->enabled)) {
            break;
        }
        player.Act();
        game.RunFrame(kStep);
    }
    result.framesRun += frame;
    result.tutorialSeconds = static_cast<double>(frame) / 60.0;
    player.PlayTutorial(false);
    player.purchases_.clear();
    player.fights_.clear();
    player.ownedSeconds_ = SimPlayer::MinusOnes();
    player.firstMaxSeconds_ = SimPlayer::MinusOnes();
    player.StartRun();
    if (!tutorial.IsTutorialComplete()) {
        result.error = "the tutorial did not end within " + std::to_string(kMaxTutorialMinutes) +
                       " simulated minutes (stuck at step " + std::to_string(step) + ")";
        return false;
    }
    return true;
}

void TakeSample(const Scene& scene, int minute, SimPlayer& player, SimResult& result) {
    NoteUnlocks(scene, minute, result);
    SimSample sample = Sample(scene, minute);
    sample.activity = player.TakeMinute();
    sample.secondsSincePurchase = static_cast<double>(minute) * 60.0 - player.LastPurchase();
    result.samples.push_back(sample);
}

}  // namespace

SimResult Simulate(const SimulateOptions& options, const GameContent& shipped) {
    GameContent content = shipped;
    if (options.fromNewGame) {
        // A designer's run from a new game starts in the gym with the starter owned.
        content.dinosaurs.startup.skipTutorial = true;
        content.dinosaurs.startup.isSkippingEgg = true;
    } else {
        content.dinosaurs.startup.skipTutorial = false;
        content.dinosaurs.startup.isSkippingEgg = false;
    }
    const engine::UtcTime start = *engine::ParseIso8601("2026-01-01T00:00:00.000Z");
    // No interstitials: they stand for no balance either, and would wait for a close button.
    HeadlessGame game(content, options.seed, start, false);
    game.Start();

    SimResult result;
    result.unlockMinute.fill(-1);
    const auto& roster = game.scene().dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        result.names[i] = roster[i]->dinoInfo.dinoName;
        result.rarities[i] = roster[i]->dinoInfo.dinoRarity;
    }
    SimPlayer player(game, options.strategy, options.tapsPerSecond);
    if (!options.scriptOut.empty()) player.Record(&result.script);
    if (!options.fromNewGame && !PlayTutorial(game, player, result)) return result;
    if (options.owned > 1) {
        // Owned as a hatched egg leaves them: the save says so, and the game loads them at its next start.
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < roster.size() && static_cast<int>(i) < options.owned; ++i) {
            keys.push_back(std::string(DinoTypeName(roster[i]->dinoInfo.dinoType)) + "isUnlocked");
        }
        game.Quit();
        player.Record(nullptr);  // a script plays one start of the game
        for (const std::string& key : keys) game.store().SetBool(key, true);
        game.StartAfter(0.0);
    }
    TakeSample(game.scene(), 0, player, result);

    const int minutes = static_cast<int>(std::lround(options.hours * 60.0));
    const bool catchUp = options.strategy == SimStrategy::Idle && !options.everyFrame;
    const auto playMinute = [&] {
        for (int frame = 0; frame < kFramesPerMinute; ++frame) {
            player.Act();
            game.RunFrame(kStep);
        }
        result.framesRun += kFramesPerMinute;
    };
    bool open = true;
    int sessionMinutes = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        if (catchUp) {
            // The minute passes as time away; the play time it would have counted with the game open
            // is added as the game would have saved it, so unlocks by minutes played still come.
            GameplayManager& gameplay = *game.scene().gameplayManager;
            gameplay.AddPlayTimeAway(60.0);
            game.ComeBackAfter(60.0);
            game.scene().dinoManager->TimePlayed(gameplay.GetMinutesPlayed());
            ++result.catchUps;
            player.Record(nullptr);
        } else if (options.strategy == SimStrategy::Idler) {
            // Open for a short session at the start of every period, closed (nothing changes) between.
            if ((minute - 1) % kIdlerPeriodMinutes == 0) {
                if (!open) {
                    player.Record(nullptr);
                    const double away = static_cast<double>(kIdlerPeriodMinutes - sessionMinutes) * 60.0;
                    game.StartAfter(away);
                    player.SkipSeconds(away);
                    ++result.catchUps;
                    open = true;
                }
                sessionMinutes = 0;
                player.BeginSession();
            }
            if (!open) {
                // A closed game is what it saved: its last sample stands, a minute later.
                SimSample closed = result.samples.back();
                closed.minute = minute;
                closed.activity = SimMinute{};
                closed.secondsSincePurchase = static_cast<double>(minute) * 60.0 - player.LastPurchase();
                result.samples.push_back(closed);
                continue;
            }
            playMinute();
            ++sessionMinutes;
            TakeSample(game.scene(), minute, player, result);
            if (player.SessionDone() || sessionMinutes >= kIdlerMaxSessionMinutes) {
                game.Quit();
                open = false;
            }
            continue;
        } else {
            playMinute();
        }
        TakeSample(game.scene(), minute, player, result);
    }
    result.purchases = player.purchases_;
    result.fights = player.fights_;
    result.ownedSeconds = player.ownedSeconds_;
    result.firstMaxSeconds = player.firstMaxSeconds_;
    return result;
}

std::string WriteSimulationCsv(const SimResult& result, const std::filesystem::path& file) {
    // Made whole in memory (tens of bytes a minute, a few megabytes at the most), then written and checked.
    std::ostringstream out;
    const auto column = [](const std::string& name) {
        std::string text;
        for (const char c : name) text += (c == ' ' || c == ',') ? '_' : static_cast<char>(std::tolower(c));
        return text;
    };
    out << "minute,gold,fossils,total_gym_level";
    for (const std::string& name : result.names) out << ',' << column(name) << "_level";
    out << ",battles_won";
    for (const std::string& name : result.names) out << ',' << column(name) << "_unlock_minute";
    out << ",cheapest_gold_price,cheapest_fossil_price,gold_spent,fossils_spent,seconds_since_purchase,income";
    for (const std::string& name : result.names) out << ',' << column(name) << "_prestiges";
    out << ",fights,fight_seconds,abilities_used,fights_won\n";
    char number[32];
    for (const SimSample& sample : result.samples) {
        out << sample.minute;
        for (const double amount : {sample.gold, sample.fossils}) {
            // Exact enough to sum and plot, short enough to read.
            std::snprintf(number, sizeof number, "%.6g", amount);
            out << ',' << number;
        }
        out << ',' << sample.totalGymLevel;
        for (const int level : sample.levels) out << ',' << level;
        out << ',' << sample.battlesWon;
        for (const int unlocked : result.unlockMinute) {
            out << ',';
            if (unlocked >= 0 && unlocked <= sample.minute) out << unlocked;
        }
        for (const double amount : {sample.cheapestGold, sample.cheapestFossils, sample.activity.goldSpent,
                                    sample.activity.fossilsSpent,
                                    sample.secondsSincePurchase, sample.income}) {
            std::snprintf(number, sizeof number, "%.6g", amount);
            out << ',' << number;
        }
        for (const int prestiges : sample.prestiges) out << ',' << prestiges;
        const SimMinute& activity = sample.activity;
        std::snprintf(number, sizeof number, "%.6g", activity.fightSeconds);
        out << ',' << activity.fights << ',' << number << ',' << activity.abilitiesUsed << ',' << activity.fightsWon
            << '\n';
    }
    std::string why;
    if (!engine::WriteWholeFile(file, out.str(), why)) return "cannot write " + file.string() + ": " + why;
    return {};
}

int RunSimulateCommand(const SimulateOptions& options) {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        std::fprintf(stderr, "tarvokan: %s\n", error->message.c_str());
        return 2;
    }
    if (options.report) return RunPacingReport(options, std::get<GameContent>(loaded));
    const auto began = std::chrono::steady_clock::now();
    const SimResult result = Simulate(options, std::get<GameContent>(loaded));
    if (!result.error.empty()) {
        std::fprintf(stderr, "tarvokan: simulate: %s\n", result.error.c_str());
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!options.scriptOut.empty()) {
        std::string text = "# The simulated hands of `simulate --strategy " + std::string(StrategyName(options.strategy)) +
                           " --seed " + std::to_string(options.seed) +
                           "`: replay with --script and --dt 0.0166667 on a new save, --ads off, the same --seed\n";
        for (const std::string& line : result.script) text += line + '\n';
        if (std::string why; !engine::WriteWholeFile(options.scriptOut, text, why)) {
            std::fprintf(stderr, "tarvokan: simulate --script-out: cannot write %s: %s\n", options.scriptOut.c_str(),
                         why.c_str());
            return 2;
        }
    }
    if (!options.csv.empty()) {
        if (const std::string error = WriteSimulationCsv(result, options.csv); !error.empty()) {
            std::fprintf(stderr, "tarvokan: simulate --csv: %s\n", error.c_str());
            return 2;
        }
    }
    ChartLayout layout{stdout, {}, 0};
    if (!options.plot.empty()) {
        const std::string title = std::string(StrategyName(options.strategy)) + ", seed " +
                                  std::to_string(options.seed);
        if (const std::string error = DrawBalanceChart(result, title, options.plot, options.checkLayout ? &layout : nullptr);
            !error.empty()) {
            std::fprintf(stderr, "tarvokan: simulate --plot: %s\n", error.c_str());
            return 2;
        }
    }
    const SimSample& last = result.samples.back();
    int owned = 0;
    for (const int level : last.levels) owned += level > 0 ? 1 : 0;
    std::printf("simulated %.1f h in %.2f s wall (%.1f simulated hours per second, %ld frames, %d catch-ups): "
                "gold %s, fossils %s, gym level %d, %d dinosaurs owned, %d battles won\n",
                options.hours, wall, wall > 0.0 ? options.hours / wall : 0.0, result.framesRun, result.catchUps,
                ShortScale::ParseDouble(last.gold, 1, 1000, true).c_str(),
                ShortScale::ParseDouble(last.fossils, 1, 1000, true).c_str(), last.totalGymLevel, owned,
                last.battlesWon);
    if (options.checkLayout) {
        std::printf("%s\n", layout.summary.c_str());
        return layout.findings > 0 ? 1 : 0;
    }
    return 0;
}

}  // namespace tarvokan::app
