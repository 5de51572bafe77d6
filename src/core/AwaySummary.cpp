/*
 * Walks the dinosaur list afresh on every call, so the totals follow whatever it holds and come to
 * 0 when it is empty.
 */
#include "core/AwaySummary.h"

namespace tarvokan {

double AwaySummary::TotalGold() const {
    double total = 0.0;
    for (const AwayDinoGain& gain : dinosaurs) total += gain.goldEarned;
    return total;
}

double AwaySummary::TotalHealthRecovered() const {
    double total = 0.0;
    for (const AwayDinoGain& gain : dinosaurs) total += gain.healthRecovered;
    return total;
}

bool AwaySummary::HasGains() const {
    for (const AwayDinoGain& gain : dinosaurs) {
        // A level change counts in itself, even with all three amounts at 0.
        if (gain.goldEarned > 0.0 || gain.experienceGained > 0.0 || gain.healthRecovered > 0.0 ||
            gain.levelAfter != gain.levelBefore) {
            return true;
        }
    }
    return false;
}

void AwaySummary::Clear() {
    secondsAway = 0.0;
    ticks = 0.0;
    dinosaurs.clear();
}

}  // namespace tarvokan
