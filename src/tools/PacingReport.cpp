/*
 * Checks the game's pacing against fixed targets. RunPacingReport simulates six styles of play
 * from one set of options, and MeasurePacing turns the results into a list of targets with name,
 * measured value and verdict. The helpers each append the targets of one topic, whose number opens
 * the target's name. Targets that a run is too short to judge are mostly left out or count as met.
 * The exit code is 0 when no target is missed, 1 when some are and 2 when a simulation fails.
 */
#include "tools/PacingReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvokan::app {

namespace {

// Hours of the tapping run the last unlock must come after, and the span the purchase targets look at.
constexpr int kLastUnlockMinute = 12 * 60;
constexpr int kEarlyMinutes = 4 * 60;
// The idler's run is compared with the tapper's from this length on.
constexpr int kIdlerCompareMinutes = 24 * 60;

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 3, 9, 5, 7 gives 6. An empty list gives 0, which callers have to tell apart from a real median
// where it matters.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// `format` must be a printf pattern for doubles with no more than two conversions; with only one,
// `b` is ignored. Text beyond 95 characters is cut off.
std::string Format(const char* format, double a, double b = 0.0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The waits between purchases that begin in [from, to) minutes, the run's start counting as one; the
// wait still open at `to` counts when it is over by then.
std::vector<double> PurchaseWaits(const SimResult& run, double fromMinute, double toMinute) {
    std::vector<double> waits;
    double last = 0.0;
    for (const double at : run.purchases) {
        // A wait belongs to the window in which it begins. With purchases at 30, 580 and 700
        // seconds, minutes 0 to 10 get the waits 30, 550 and 120, the last because it starts at
        // 580, before 600. A wait that no purchase ends is not recorded.
        if (last >= fromMinute * 60.0 && last < toMinute * 60.0) waits.push_back(at - last);
        last = at;
    }
    return waits;
}

double LongestWait(const SimResult& run, double toMinute) {
    double last = 0.0;
    double longest = 0.0;
    for (const double at : run.purchases) {
        // A wait that begins before the limit has been counted in full by now, even if it ended
        // after it.
        if (last >= toMinute * 60.0) break;
        longest = std::max(longest, at - last);
        last = at;
    }
    // The wait still open after the last purchase counts up to the limit. Without this a run that
    // buys nothing would report 0 instead of the whole span.
    if (last < toMinute * 60.0) longest = std::max(longest, toMinute * 60.0 - last);
    return longest;
}

int LastMinute(const SimResult& run) { return run.samples.empty() ? 0 : run.samples.back().minute; }

void Purchases(const SimResult& run, const std::string& who, std::vector<PacingTarget>& out) {
    struct Window {
        // `from` and `to` are minutes, while `low` and `high` are the accepted median in seconds.
        int from, to;
        double low, high;
    };
    const Window windows[] = {{0, 10, 5.0, 30.0}, {10, 60, 30.0, 180.0}, {60, 240, 120.0, 600.0}};
    for (const Window& window : windows) {
        // A window is judged only if the run covers all of it: a run of two hours gets the first
        // two windows and not the third.
        if (LastMinute(run) < window.to) continue;
        const double median = Median(PurchaseWaits(run, window.from, window.to));
        out.push_back({who + ": 1 median wait between purchases, minutes " + std::to_string(window.from) + "-" +
                           std::to_string(window.to) + Format(" (%.0f-%.0f s)", window.low, window.high),
                       Format("%.1f s", median), median >= window.low && median <= window.high});
    }
    const int span = std::min(LastMinute(run), kEarlyMinutes);
    const double longest = LongestWait(run, span);
    out.push_back({who + ": 1 longest wait in the first " + std::to_string(span) + " minutes (<= 900 s)",
                   Format("%.0f s", longest), longest <= 900.0});
    int rich = 0;
    int counted = 0;
    for (const SimSample& sample : run.samples) {
        // Minute 0 is the state before any play and would water down the share.
        if (sample.minute == 0 || sample.minute > span) continue;
        ++counted;
        // With a cheapest price of 5, a sample counts as rich from just above 50 gold.
        rich += sample.gold > 10.0 * sample.cheapestGold ? 1 : 0;
    }
    const double share = counted > 0 ? 100.0 * rich / counted : 0.0;
    out.push_back({who + ": 1 minutes with gold over 10x the cheapest price (<= 10 %)", Format("%.1f %%", share),
                   share <= 10.0});
}

void Fossils(const SimResult& run, const std::string& who, std::vector<PacingTarget>& out) {
    const int to = std::min(LastMinute(run), kEarlyMinutes);
    // The first hour is left out of the fossil share, so a run of 60 minutes or less has nothing
    // to measure here.
    if (to > 60) {
        int bound = 0;
        int counted = 0;
        for (const SimSample& sample : run.samples) {
            if (sample.minute <= 60 || sample.minute > to) continue;
            ++counted;
            bound += sample.fossilBound ? 1 : 0;
        }
        const double share = counted > 0 ? 100.0 * bound / counted : 0.0;
        out.push_back({who + ": 2 minutes 60-" + std::to_string(to) + " bound by fossils (20-60 %)",
                       Format("%.1f %%", share), share >= 20.0 && share <= 60.0});
    }
    std::vector<double> paid;
    for (const SimFight& fight : run.fights) {
        // Lost fights say nothing about the reward, and a price of 0 can't be divided by. A win of
        // 30 fossils against a next price of 15 counts as 2 upgrades.
        if (fight.won && fight.nextFossilPrice > 0.0) paid.push_back(fight.fossilsWon / fight.nextFossilPrice);
    }
    const double median = Median(paid);
    // A run without a usable win has a median of 0 and misses the target.
    out.push_back({who + ": 2 fossil upgrades a won fight pays, median (1-3)", Format("%.2f", median),
                   !paid.empty() && median >= 1.0 && median <= 3.0});
}

std::vector<double> FightLengths(const SimResult& run) {
    std::vector<double> lengths;
    // Won and lost fights both count towards the length.
    for (const SimFight& fight : run.fights) lengths.push_back(fight.seconds);
    return lengths;
}

void Fights(const SimResult& run, const SimResult* noTaps, const std::string& who, std::vector<PacingTarget>& out) {
    const double median = Median(FightLengths(run));
    out.push_back({who + ": 3 median fight (15-40 s)", Format("%.1f s over %.0f fights", median,
                                                                static_cast<double>(run.fights.size())),
                   !run.fights.empty() && median >= 15.0 && median <= 40.0});
    int withAbility = 0;
    for (const SimFight& fight : run.fights) withAbility += fight.abilities > 0 ? 1 : 0;
    // A run without fights gets 0 % and misses the target.
    const double share = run.fights.empty() ? 0.0 : 100.0 * withAbility / static_cast<double>(run.fights.size());
    out.push_back({who + ": 3 fights with an ability used (> 50 %)", Format("%.0f %%", share), share > 50.0});
    if (noTaps != nullptr) {
        // Compared over the span the untapped run covers.
        std::vector<double> tapped;
        const double span = LastMinute(*noTaps) * 60.0;
        for (const SimFight& fight : run.fights) {
            if (fight.endSeconds <= span) tapped.push_back(fight.seconds);
        }
        // Medians of 30 seconds without taps and 20 with them give 1.5. If no tapped fight ended
        // within the span, the ratio is 0 and the target is missed.
        const double ratio = Median(tapped) > 0.0 ? Median(FightLengths(*noTaps)) / Median(tapped) : 0.0;
        out.push_back({who + ": 3 fight without taps over with taps (>= 1.4)", Format("%.2f", ratio),
                       !noTaps->fights.empty() && ratio >= 1.4});
    }
}

void Unlocks(const SimResult& run, const std::string& who, std::vector<PacingTarget>& out) {
    if (LastMinute(run) >= 60) {
        int owned = 0;
        // Indexing by minute relies on one sample per minute, starting at minute 0; the test above
        // makes sure that the sample exists. The starter is counted as owned too.
        for (const int level : run.samples[60].levels) owned += level > 0 ? 1 : 0;
        out.push_back({who + ": 4 owned at minute 60 (<= 3)", std::to_string(owned), owned <= 3});
    }
    std::vector<int> minutes;
    // Index 0 is the starter, which has no unlock to time. Dinosaurs still locked have a negative
    // minute and are skipped.
    for (std::size_t i = 1; i < kSimDinos; ++i) {
        if (run.unlockMinute[i] >= 0) minutes.push_back(run.unlockMinute[i]);
    }
    std::sort(minutes.begin(), minutes.end());
    int closest = -1;
    for (std::size_t i = 1; i < minutes.size(); ++i) {
        // After sorting, the smallest gap must lie between neighbours, so one pass is enough:
        // unlocks at 40, 65 and 150 give 25.
        const int gap = minutes[i] - minutes[i - 1];
        if (closest < 0 || gap < closest) closest = gap;
    }
    // With fewer than two unlocks there is no gap to judge, and the target counts as met.
    out.push_back({who + ": 4 closest two unlocks (>= 20 min)",
                   closest < 0 ? std::string("fewer than two") : std::to_string(closest) + " min",
                   closest < 0 || closest >= 20});
    if (LastMinute(run) >= kLastUnlockMinute) {
        // If some dinosaurs are still locked, the last unlock can only come after the run's end,
        // which is past minute 720, so the target is met. The count shown then adds one for the
        // starter.
        const bool all = minutes.size() == kSimDinos - 1;
        const int last = minutes.empty() ? -1 : minutes.back();
        out.push_back({who + ": 4 last unlock (after minute 720)",
                       all ? std::to_string(last) : std::to_string(minutes.size() + 1) + " of 10 by the end",
                       !all || last > kLastUnlockMinute});
    }
}

void Maxima(const SimResult& run, const std::string& who, std::vector<PacingTarget>& out) {
    // The starter's level 20 after the lesson's prestige, each other dinosaur's first level 10 after
    // its hatch.
    const double starter = run.firstMaxSeconds[0];
    // A negative time means the level was never reached, which can't be too early and so passes.
    out.push_back({who + ": 5 starter's level 20 (>= 20 min)",
                   starter < 0.0 ? std::string("not reached") : Format("minute %.1f", starter / 60.0),
                   starter < 0.0 || starter >= 20.0 * 60.0});
    // Every other dinosaur's first maximum, counted from the end of the tutorial; and, shown beside
    // it, the quickest from its own hatch.
    double earliest = -1.0;
    double soonest = -1.0;
    std::string earliestName;
    std::string soonestName;
    for (std::size_t dino = 1; dino < kSimDinos; ++dino) {
        // Both times are needed, since the second figure is the difference between them.
        if (run.firstMaxSeconds[dino] < 0.0 || run.ownedSeconds[dino] < 0.0) continue;
        if (earliest < 0.0 || run.firstMaxSeconds[dino] < earliest) {
            earliest = run.firstMaxSeconds[dino];
            earliestName = run.names[dino];
        }
        // A hatch at 3000 seconds and a maximum at 4500 give 25 minutes. The quickest dinosaur by
        // this measure need not be the one that reached its maximum first.
        const double after = run.firstMaxSeconds[dino] - run.ownedSeconds[dino];
        if (soonest < 0.0 || after < soonest) {
            soonest = after;
            soonestName = run.names[dino];
        }
    }
    out.push_back({who + ": 5 earliest first maximum of another dinosaur (>= 20 min)",
                   earliest < 0.0 ? std::string("none reached")
                                  : Format("minute %.1f", earliest / 60.0) + " (" + earliestName + ")",
                   earliest < 0.0 || earliest >= 20.0 * 60.0});
    // The last flag marks the entry as information: it is printed, but counts neither as met nor
    // as missed.
    out.push_back({who + ": 5 quickest first maximum after its hatch",
                   soonest < 0.0 ? std::string("none reached") : Format("%.1f min", soonest / 60.0) + " (" + soonestName + ")",
                   true, true});
}

}  // namespace

std::vector<PacingTarget> MeasurePacing(const PacingRuns& runs, const GameContent& content) {
    std::vector<PacingTarget> out;
    // Either run may be absent or empty, and its targets are then left out rather than failed.
    for (const auto& [run, who] : {std::pair{runs.tapper, "tapper"}, std::pair{runs.prestiger, "prestiger"}}) {
        if (run == nullptr || run->samples.empty()) continue;
        Purchases(*run, who, out);
        Fossils(*run, who, out);
        // Only the tapper is compared with the untapped run, because the two play by the same
        // strategy and differ in their taps.
        Fights(*run, run == runs.tapper ? runs.noTaps : nullptr, who, out);
        Unlocks(*run, who, out);
        Maxima(*run, who, out);
    }
    const auto& roster = content.dinosaurs.dinosaurs;
    // Entry 0 is the starter, so the first three unlocks are entries 1 to 3. This target checks
    // the content itself and needs no run.
    if (roster.size() >= 4) {
        const bool kinds = roster[1].unlockType == UnlockType::GymLevel &&
                           roster[2].unlockType == UnlockType::BattlesWon &&
                           roster[3].unlockType == UnlockType::PlayTime;
        out.push_back({"4 first three unlocks: gym level, battles won, minutes played",
                       kinds ? "kept" : "changed", kinds});
    }
    if (runs.tapper != nullptr && runs.prestiger != nullptr && !runs.tapper->samples.empty() &&
        !runs.prestiger->samples.empty()) {
        const double tapper = runs.tapper->samples.back().income;
        // A tapper without income gives a ratio of 0, a miss, instead of a division by zero.
        const double ratio = tapper > 0.0 ? runs.prestiger->samples.back().income / tapper : 0.0;
        out.push_back({"5 prestiger's income over the tapper's at minute " +
                           std::to_string(LastMinute(*runs.tapper)) + " (>= 2)",
                       Format("%.2f", ratio), ratio >= 2.0});
    }
    if (runs.idler != nullptr && runs.tapper != nullptr && !runs.idler->samples.empty()) {
        if (LastMinute(*runs.idler) >= kIdlerCompareMinutes) {
            const double tapper = runs.tapper->samples.back().totalGymLevel;
            const double share = tapper > 0.0 ? runs.idler->samples.back().totalGymLevel / tapper : 0.0;
            out.push_back({"6 idler's total gym level over the tapper's (>= 0.1)", Format("%.2f", share),
                           share >= 0.1});
        }
    }
    if (runs.idleCaughtUp != nullptr && runs.idleStepped != nullptr) {
        const double a = runs.idleCaughtUp->samples.back().gold;
        const double b = runs.idleStepped->samples.back().gold;
        // The run stepped every frame is the reference: 1005 gold against 1000 is 0.5 % off. The
        // sign is dropped, so too much counts like too little, and an empty reference counts as
        // 100 % off.
        const double off = b > 0.0 ? 100.0 * std::abs(a - b) / b : 100.0;
        out.push_back({"6 idle caught up against stepped every frame, gold (within 1 %)", Format("%.3f %%", off),
                       off <= 1.0});
    }
    if (runs.tapper != nullptr && !runs.tapper->tutorialSteps.empty()) {
        const SimResult& run = *runs.tapper;
        bool ordered = true;
        double longest = 0.0;
        int longestStep = 0;
        for (std::size_t i = 0; i < run.tutorialSteps.size(); ++i) {
            // Step numbers must rise strictly, so a repeated step breaks the order just as a step
            // back does; gaps are allowed.
            if (i > 0) ordered = ordered && run.tutorialSteps[i].first > run.tutorialSteps[i - 1].first;
            // Each entry pairs a step number with the second it began. A step lasts until the next
            // one begins, and the last until the tutorial's end.
            const double end = i + 1 < run.tutorialSteps.size() ? run.tutorialSteps[i + 1].second : run.tutorialSeconds;
            if (end - run.tutorialSteps[i].second > longest) {
                longest = end - run.tutorialSteps[i].second;
                longestStep = run.tutorialSteps[i].first;
            }
        }
        out.push_back({"7 tutorial steps in order", Format("%.0f s in all", run.tutorialSeconds), ordered});
        out.push_back({"7 longest tutorial step (<= 60 s)", Format("%.0f s at step %.0f", longest, longestStep),
                       longest <= 60.0});
        // A wait of 0 or less fails too, so a lesson whose wait was never measured can't pass as a
        // quick one.
        out.push_back({"7 wait for the starter's third level in the menu lesson (<= 45 s)",
                       Format("%.1f s", run.dinoMenuWait), run.dinoMenuWait > 0.0 && run.dinoMenuWait <= 45.0});
    }
    return out;
}

int RunPacingReport(const SimulateOptions& options, const GameContent& content) {
    SimulateOptions tapper = options;
    tapper.strategy = SimStrategy::Tapper;
    // Set here because the other five runs are copied from this one directly or through `idle`;
    // only `idleStepped` turns it back on.
    tapper.everyFrame = false;
    SimulateOptions prestiger = tapper;
    prestiger.strategy = SimStrategy::Prestiger;
    SimulateOptions idler = tapper;
    idler.strategy = SimStrategy::Idler;
    // Fixed, so the idler's result does not depend on the tap rate asked for, unlike the tapper's
    // and the prestiger's.
    idler.tapsPerSecond = 4.0;
    SimulateOptions noTaps = tapper;
    noTaps.tapsPerSecond = 0.0;
    noTaps.hours = std::min(options.hours, 4.0);
    SimulateOptions idle = tapper;
    idle.strategy = SimStrategy::Idle;
    // Both idle runs share this cap, since the second is a copy of the first. Their final gold can
    // only be compared over the same length.
    idle.hours = std::min(options.hours, 2.0);
    SimulateOptions idleStepped = idle;
    idleStepped.everyFrame = true;

    // The order matters: the results are passed on by position when `runs` is filled below.
    const SimResult results[] = {Simulate(tapper, content),    Simulate(prestiger, content),
                                 Simulate(idler, content),     Simulate(noTaps, content),
                                 Simulate(idle, content),      Simulate(idleStepped, content)};
    // One failed simulation ends the report before any target is printed, as the comparisons need
    // the runs together.
    for (const SimResult& result : results) {
        if (!result.error.empty()) {
            std::fprintf(stderr, "tarvokan: simulate --report: %s\n", result.error.c_str());
            return 2;
        }
    }
    // These are pointers into `results`, which has to outlive the measuring.
    const PacingRuns runs{&results[0], &results[1], &results[2], &results[3], &results[4], &results[5]};
    const std::vector<PacingTarget> targets = MeasurePacing(runs, content);
    int failed = 0;
    int shown = 0;
    std::printf("seed %llu, %.1f h, %.1f taps a second\n", static_cast<unsigned long long>(options.seed), options.hours,
                options.tapsPerSecond);
    for (const PacingTarget& target : targets) {
        const char* mark = target.info ? "info" : target.pass ? "pass" : "FAIL";
        std::printf("%-4s %-78s %s\n", mark, target.name.c_str(), target.value.c_str());
        failed += target.pass || target.info ? 0 : 1;
        shown += target.info ? 1 : 0;
    }
    // Information entries are taken off along with the misses: of 30 entries with 2 missed and 1
    // for information, 27 are met.
    std::printf("targets met %zu, missed %d\n", targets.size() - static_cast<std::size_t>(failed + shown), failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace tarvokan::app
