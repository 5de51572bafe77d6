#include "app/Simulator.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/BalanceChart.h"
#include "app/HeadlessGame.h"
#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/EggHatching.h"
#include "engine/OutputFile.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "ui/ShortScale.h"

namespace tarvokan::app {

namespace {

constexpr float kStep = 1.0f / 60.0f;  // seconds: the rate a phone runs the game at
constexpr int kFramesPerMinute = 3600;
// Frames between two actions: a quick but human hand.
constexpr int kActionFrames = 6;
// Frames between two taps in a battle: about five taps a second.
constexpr int kBattleTapFrames = 12;
// A scroll of the roster list: a drag of kScrollDistance canvas units over kDragFrames, then a wait;
// a button within kScrollMargin of the list's edge counts as outside it.
constexpr int kDragFrames = 20;
constexpr int kSettleFrames = 30;
constexpr float kScrollDistance = 600.0f;
constexpr float kScrollMargin = 120.0f;
constexpr int kMaxScrolls = 8;
// Frames the tapper stays in the gym after finding no battle it could start: half a minute.
constexpr int kFightRetryFrames = 1800;
// Where the player taps in the gym room (its open floor) and in the arena, canvas units.
constexpr glm::vec2 kFloorPoint{540.0f, 760.0f};
constexpr glm::vec2 kArenaPoint{540.0f, 900.0f};
constexpr glm::vec2 kEggPoint{540.0f, 960.0f};

// The scripted hands: one decision every few frames, each a tap (press, then release on the next frame).
class SimPlayer {
public:
    SimPlayer(HeadlessGame& game, SimStrategy strategy) : game_(game), strategy_(strategy) {}

    void Act() {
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
        if (strategy_ == SimStrategy::Idle) return;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        wait_ = kActionFrames;
        Decide();
    }

private:
    void Tap(glm::vec2 point) { game_.Press(point); }
    bool TapWidget(const engine::Widget* widget) {
        if (!game_.CanTap(widget)) return false;
        Tap(widget->CanvasRect().Center());
        return true;
    }
    bool TapPath(std::string_view path) { return TapWidget(game_.Shown(path)); }

    void Decide() {
        Scene& scene = game_.scene();
        // Whatever stands between the player and the gym comes first: the cards over everything, then
        // an open egg, then the end of a battle.
        if (TapPath("reviewPrompt.notNowButton") || TapPath("awayCard.closeButton") || TapPath("adCard.closeButton")) {
            return;
        }
        if (!scene.dinoManager->ActiveEggs().empty()) {
            // Each egg scene is made anew, with widgets of its own.
            if (!TapWidget(scene.dinoManager->ActiveEggs().front()->continueButton)) Tap(kEggPoint);
            return;
        }
        if (TapPath("battleUI.battleCompleteUI.continueButton")) return;
        if (scene.battleManager->isBattling) {
            Tap(kArenaPoint);
            wait_ = kBattleTapFrames;
            return;
        }
        if (scene.gameplayManager->isDinoMenuActive) {
            DecideInMenu(scene);
            return;
        }
        if (!scene.gameplayManager->GetGymStatus()) return;  // a transition is under way
        if (EggReady(scene) ||
            (strategy_ == SimStrategy::Tapper && fightWait_ == 0 && FighterReady(scene) != nullptr)) {
            TapPath("dinoUI.dinoButton");
            return;
        }
        if (strategy_ == SimStrategy::Tapper && !scene.gymManager->isDoubleSpeeding) {
            Tap(kFloorPoint);
            return;
        }
        BuyCheapestUpgrade(scene);
    }

    // Scrolls the roster list towards a card's button that lies outside it; false when it is inside.
    bool ScrollTowards(const engine::Widget* target) {
        const engine::Widget* list = game_.Shown("dinoUI.dinoScrollRect");
        if (list == nullptr || target == nullptr || !target->ActiveInHierarchy() || scrolls_ >= kMaxScrolls) return false;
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
        return true;
    }

    void DecideInMenu(Scene& scene) {
        for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
            if (dino->dinoSelectUI == nullptr || !dino->isReadyToHatch || dino->isUnlocked) continue;
            if (TapWidget(dino->dinoSelectUI->hatchButton) || ScrollTowards(dino->dinoSelectUI->hatchButton)) return;
        }
        if (strategy_ == SimStrategy::Tapper && fightWait_ == 0) {
            if (Dinosaur* fighter = FighterReady(scene); fighter != nullptr && fighter->dinoSelectUI != nullptr) {
                if (TapWidget(fighter->dinoSelectUI->battleButton) || ScrollTowards(fighter->dinoSelectUI->battleButton)) {
                    return;
                }
            }
            // No battle to be had from here now (its card is out of sight, or the battle is not open):
            // the gym for a while before the next try.
            fightWait_ = kFightRetryFrames;
        }
        if (TapPath("dinoUI.backButton")) scrolls_ = 0;
    }

    static bool EggReady(const Scene& scene) {
        for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
            if (dino->isReadyToHatch && !dino->isUnlocked) return true;
        }
        return false;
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
        const std::pair<const Gym*, const char*> choices[] = {{gyms.healthGym, "healthGymUI.gymButton"},
                                                              {gyms.attackGym, "attackGymUI.gymButton"},
                                                              {gyms.specialGym, "specialGymUI.gymButton"},
                                                              {gyms.incomeGym, "incomeGymUI.gymButton"}};
        const char* cheapest = nullptr;
        double cheapestCost = 0.0;
        for (const auto& [gym, path] : choices) {
            if (gym == nullptr) continue;
            const double gold = gym->GetGoldUpgradeCost();
            if (gold > stash.goldStash || gym->GetFossilUpgradeCost() > stash.fossilStash) continue;
            if (cheapest == nullptr || gold < cheapestCost) {
                cheapest = path;
                cheapestCost = gold;
            }
        }
        if (cheapest != nullptr) TapPath(cheapest);
    }

    HeadlessGame& game_;
    SimStrategy strategy_;
    int wait_ = 0;
    // Frames before the tapper looks for a battle again.
    int fightWait_ = 0;
    // The drag that scrolls the roster list: frames done (0: none), from where and how far.
    int dragStep_ = 0;
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragBy_{0.0f};
    // Scrolls since the menu opened: a card that never comes into reach is given up.
    int scrolls_ = 0;
};

SimSample Sample(const Scene& scene, int minute) {
    SimSample sample;
    sample.minute = minute;
    sample.gold = scene.resourceManager->goldStash;
    sample.fossils = scene.resourceManager->fossilStash;
    sample.totalGymLevel = scene.gymManager->totalGymLevel;
    sample.battlesWon = scene.battleManager->battlesWon;
    const auto& roster = scene.dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        sample.levels[i] = roster[i]->isUnlocked ? roster[i]->currentLevel + 1 : 0;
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

}  // namespace

SimResult Simulate(const SimulateOptions& options, const GameContent& shipped) {
    GameContent content = shipped;
    // A designer's run starts in the gym with the starter owned: the tutorial and its egg are no balance.
    content.dinosaurs.startup.skipTutorial = true;
    content.dinosaurs.startup.isSkippingEgg = true;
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
    if (options.owned > 1) {
        // Owned as a hatched egg leaves them: the save says so, and the game loads them at its next start.
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < roster.size() && static_cast<int>(i) < options.owned; ++i) {
            keys.push_back(std::string(DinoTypeName(roster[i]->dinoInfo.dinoType)) + "isUnlocked");
        }
        game.Quit();
        for (const std::string& key : keys) game.store().SetBool(key, true);
        game.StartAfter(0.0);
    }
    NoteUnlocks(game.scene(), 0, result);
    result.samples.push_back(Sample(game.scene(), 0));

    const int minutes = static_cast<int>(std::lround(options.hours * 60.0));
    const bool catchUp = options.strategy == SimStrategy::Idle && !options.everyFrame;
    SimPlayer player(game, options.strategy);
    for (int minute = 1; minute <= minutes; ++minute) {
        if (catchUp) {
            // The minute passes as time away; the play time it would have counted with the game open
            // is added as the game would have saved it, so unlocks by minutes played still come.
            game.Quit();
            const float played = game.store().GetFloat("totalPlayTime", 0.0f);
            game.store().SetFloat("totalPlayTime", played + 60.0f);
            game.StartAfter(60.0);
            ++result.catchUps;
        } else {
            for (int frame = 0; frame < kFramesPerMinute; ++frame) {
                player.Act();
                game.RunFrame(kStep);
            }
            result.framesRun += kFramesPerMinute;
        }
        NoteUnlocks(game.scene(), minute, result);
        result.samples.push_back(Sample(game.scene(), minute));
    }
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
    out << '\n';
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
        out << '\n';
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
    const auto began = std::chrono::steady_clock::now();
    const SimResult result = Simulate(options, std::get<GameContent>(loaded));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!options.csv.empty()) {
        if (const std::string error = WriteSimulationCsv(result, options.csv); !error.empty()) {
            std::fprintf(stderr, "tarvokan: simulate --csv: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.plot.empty()) {
        static constexpr const char* kStrategyNames[] = {"idle", "greedy", "tapper"};
        const std::string title = std::string(kStrategyNames[static_cast<int>(options.strategy)]) + ", seed " +
                                  std::to_string(options.seed);
        if (const std::string error = DrawBalanceChart(result, title, options.plot); !error.empty()) {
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
    return 0;
}

}  // namespace tarvokan::app
