/*
 * Plays the game headless at a fixed 60 frames a second, with scripted hands in place of a player,
 * and condenses the run into one sample per simulated minute. RunSimulateCommand loads the
 * content, passes it to Simulate, then writes the script, CSV, chart and summary from the
 * SimResult it gets back. Simulate plays the tutorial unless told to begin from a new game, takes
 * a baseline at minute 0, and then advances minute by minute in one of three ways: stepping the
 * frames, skipping the minute as time away, or playing short sessions with the game closed in
 * between.
 */
#include "tools/Simulator.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/BalanceChart.h"
#include "tools/HeadlessGame.h"
#include "tools/PacingReport.h"
#include "tools/SimPlayer.h"
#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/OutputFile.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan::app {

namespace {

constexpr float kStep = 1.0f / 60.0f;  // seconds: the rate a phone runs the game at
// 60 seconds of 60 frames; it has to change together with kStep, or a simulated minute is no
// longer a minute of game time.
constexpr int kFramesPerMinute = 3600;
// The longest tutorial the simulator waits for, minutes of frames.
constexpr int kMaxTutorialMinutes = 120;
// The idler: minutes between two openings of the game, and the longest it stays.
constexpr int kIdlerPeriodMinutes = 240;
constexpr int kIdlerMaxSessionMinutes = 15;

// Reads the state straight from the managers and changes nothing. The activity and the purchase
// wait are left at their defaults here, because they come from the hands and TakeSample adds them.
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
        // currentLevel counts from 0, so a newly owned dinosaur is stored as 1 and 0 stays free to
        // mean not owned.
        sample.levels[i] = roster[i]->isUnlocked ? roster[i]->currentLevel + 1 : 0;
        sample.prestiges[i] = roster[i]->numPrestiges;
    }
    const GymManager& gyms = *scene.gymManager;
    // cheapestGold starts at 0.0, which no positive price can undercut, so the first gym present
    // is taken without comparing.
    bool first = true;
    for (const Gym* gym : {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym}) {
        if (gym == nullptr) continue;
        const double gold = gym->GetGoldUpgradeCost();
        const double fossils = gym->GetFossilUpgradeCost();
        // One such gym is enough to set the flag. With 100 gold and 3 fossils in stock, an upgrade
        // at 80 gold and 5 fossils sets it, while one at 120 gold and 5 fossils does not, since
        // gold is short too.
        if (gold <= sample.gold && fossils > sample.fossils) sample.fossilBound = true;
        // Gold alone decides which gym is cheapest, and the fossil price recorded is that same
        // gym's, not the lowest one. On equal gold prices the earlier gym in the list is kept.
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
        // A negative entry means not seen yet, so the first minute noted is never overwritten. An
        // egg that is ready to hatch counts as well, which can put this minute before the one in
        // which the dinosaur is owned.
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
    // At most 120 * 3600 = 432,000 frames. The counter goes up after RunFrame and the exit test
    // comes before it, so on leaving the loop it equals the number of frames run.
    for (; frame < static_cast<long>(kMaxTutorialMinutes) * kFramesPerMinute; ++frame) {
        const double seconds = static_cast<double>(frame) / 60.0;
        // step begins at -1, unlike any step numbered from 0, so the step the tutorial opens on is
        // recorded too, at 0 seconds.
        if (static_cast<int>(tutorial.activeTutorialStep) != step) {
            step = static_cast<int>(tutorial.activeTutorialStep);
            result.tutorialSteps.emplace_back(step, seconds);
            if (tutorial.activeTutorialStep == TutorialStep::DinoMenu) dinoMenuFrom = seconds;
        }
        // A wait of 0.0 stands for not measured yet, which keeps later frames from replacing the
        // result. A currentLevel of 2 is level 3 as the samples count it.
        if (dinoMenuFrom >= 0.0 && result.dinoMenuWait == 0.0 && starter->currentLevel >= 2) {
            result.dinoMenuWait = seconds - dinoMenuFrom;
        }
        // Done once the guide has said goodbye and the gym is the player's.
        if (tutorial.IsTutorialComplete() && game.scene().gameplayManager->GetGymStatus() && !game.IsPressed() &&
            (tutorial.tutorialCanvas == nullptr || !tutorial.tutorialCanvas->enabled)) {
            break;
        }
        // The hands decide before the frame runs, so a press made here is handled by the very next
        // RunFrame. The loop in Simulate keeps the same order.
        player.Act();
        game.RunFrame(kStep);
    }
    result.framesRun += frame;
    result.tutorialSeconds = static_cast<double>(frame) / 60.0;
    player.PlayTutorial(false);
    // Purchases, fights and first-time marks of the tutorial are dropped, because the times in the
    // result count from the start of the run, not from the egg.
    player.purchases_.clear();
    player.fights_.clear();
    player.ownedSeconds_ = SimPlayer::MinusOnes();
    player.firstMaxSeconds_ = SimPlayer::MinusOnes();
    player.StartRun();
    // Asks the tutorial itself instead of how the loop ended: if the frames ran out with the
    // tutorial complete and just the goodbye still on screen, the run goes on.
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
    // At minute 3 with the last purchase at 150 s this gives 180 - 150 = 30 s. Before any purchase
    // it is the time since the start of the run.
    sample.secondsSincePurchase = static_cast<double>(minute) * 60.0 - player.LastPurchase();
    result.samples.push_back(sample);
}

}  // namespace

SimResult Simulate(const SimulateOptions& options, const GameContent& shipped) {
    // Works on a copy, so the startup flags set below never reach the caller's content.
    GameContent content = shipped;
    if (options.fromNewGame) {
        // A designer's run from a new game starts in the gym with the starter owned.
        content.dinosaurs.startup.skipTutorial = true;
        content.dinosaurs.startup.isSkippingEgg = true;
    } else {
        // Both flags are set in either branch, so the values in the loaded content have no
        // influence on how the run starts.
        content.dinosaurs.startup.skipTutorial = false;
        content.dinosaurs.startup.isSkippingEgg = false;
    }
    // A fixed starting time keeps the run independent of the day on which the simulator is used.
    const engine::UtcTime start = *engine::ParseIso8601("2026-01-01T00:00:00.000Z");
    // No interstitials: they stand for no balance either, and would wait for a close button.
    HeadlessGame game(content, options.seed, start, false);
    game.Start();

    SimResult result;
    // Minute 0 is a real unlock minute, so the zeros the array is created with cannot stand for
    // never.
    result.unlockMinute.fill(-1);
    const auto& roster = game.scene().dinoManager->availableDinosaurs;
    for (std::size_t i = 0; i < roster.size() && i < kSimDinos; ++i) {
        result.names[i] = roster[i]->dinoInfo.dinoName;
        result.rarities[i] = roster[i]->dinoInfo.dinoRarity;
    }
    SimPlayer player(game, options.strategy, options.tapsPerSecond);
    // Recording has to begin before the tutorial, since the script is replayed on a new save and
    // must contain the taps that get through it.
    if (!options.scriptOut.empty()) player.Record(&result.script);
    if (!options.fromNewGame && !PlayTutorial(game, player, result)) return result;
    if (options.owned > 1) {
        // Owned as a hatched egg leaves them: the save says so, and the game loads them at its next start.
        std::vector<std::string> keys;
        // The keys are copied out as strings before Quit, while the scene the roster belongs to is
        // still running. With owned = 3 the entries 0, 1 and 2 are written, the starter among
        // them.
        for (std::size_t i = 0; i < roster.size() && static_cast<int>(i) < options.owned; ++i) {
            keys.push_back(std::string(DinoTypeName(roster[i]->dinoInfo.dinoType)) + "isUnlocked");
        }
        game.Quit();
        player.Record(nullptr);  // a script plays one start of the game
        for (const std::string& key : keys) game.store().SetBool(key, true);
        game.StartAfter(0.0);
    }
    // This baseline also guarantees that samples is not empty, which the closed minutes below and
    // the summary line rely on when they call back().
    TakeSample(game.scene(), 0, player, result);

    // Rounded to whole minutes: 1.5 hours gives 90, and 0.01 hours (0.6 minutes) gives 1.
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
                    // sessionMinutes still holds the length of the previous session, as it is
                    // reset further down. After a 15-minute session the game was closed for 240 -
                    // 15 = 225 minutes, or 13,500 s.
                    const double away = static_cast<double>(kIdlerPeriodMinutes - sessionMinutes) * 60.0;
                    game.StartAfter(away);
                    // Without this the hands' clock would fall behind the minute counter, and the
                    // seconds since the last purchase would come out too long.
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
                // The copied sample carries the activity of the last open minute; left in place,
                // its fights and spending would be counted again in every closed minute.
                closed.activity = SimMinute{};
                closed.secondsSincePurchase = static_cast<double>(minute) * 60.0 - player.LastPurchase();
                result.samples.push_back(closed);
                continue;
            }
            playMinute();
            ++sessionMinutes;
            TakeSample(game.scene(), minute, player, result);
            // Tested after the sample, which needs the running scene. A session therefore lasts
            // whole minutes, even when the hands finish partway through one.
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
    // Makes a name fit for a column header: "Big Rex" becomes "big_rex". A comma is replaced
    // because it would split the header into an extra column.
    const auto column = [](const std::string& name) {
        std::string text;
        for (const char c : name) text += (c == ' ' || c == ',') ? '_' : static_cast<char>(std::tolower(c));
        return text;
    };
    // The rows below are written in exactly this order, so a column added or moved here needs the
    // same change there.
    out << "minute,gold,fossils,total_gym_level";
    for (const std::string& name : result.names) out << ',' << column(name) << "_level";
    out << ",battles_won";
    for (const std::string& name : result.names) out << ',' << column(name) << "_unlock_minute";
    out << ",cheapest_gold_price,cheapest_fossil_price,gold_spent,fossils_spent,seconds_since_purchase,income";
    for (const std::string& name : result.names) out << ',' << column(name) << "_prestiges";
    out << ",fights,fight_seconds,abilities_used,fights_won\n";
    // Six significant digits with sign and exponent, such as -1.23457e+308, take 13 characters, so
    // 32 bytes are enough.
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
            // The comma is written even when the field stays empty, to keep the columns aligned.
            // An unlock at minute 12 leaves rows 0 to 11 blank and shows 12 from then on; -1 stays
            // blank throughout.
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

// Exit status 2 means that the content could not be loaded or an output file could not be written,
// 1 that the simulation failed or the layout check had findings. The pacing report returns its own
// status. The first failure ends the command, so later outputs are not written.
int RunSimulateCommand(const SimulateOptions& options) {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        std::fprintf(stderr, "tarvokan: %s\n", error->message.c_str());
        return 2;
    }
    if (options.report) return RunPacingReport(options, std::get<GameContent>(loaded));
    const auto began = std::chrono::steady_clock::now();
    const SimResult result = Simulate(options, std::get<GameContent>(loaded));
    // Has to come before anything that reads the samples: a run that fails in the tutorial returns
    // with none, and back() on an empty vector is undefined.
    if (!result.error.empty()) {
        std::fprintf(stderr, "tarvokan: simulate: %s\n", result.error.c_str());
        return 1;
    }
    // Taken before the files are written, so the speed printed below covers the simulation alone.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!options.scriptOut.empty()) {
        // Replaying needs the conditions of the simulated game: its frame length, its seed, a new
        // save, and no ads, because Simulate builds the game without interstitials.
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
    // The findings start at 0, and the chart is given this struct only when the layout check was
    // asked for.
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
    // Samples store 0 for a dinosaur that is not owned, so a positive level is what marks
    // ownership.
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
