#pragma once

namespace tarvokan {

// The six save keys of a dinosaur, "<DinoType>" followed by each suffix, in Dinosaur::keys_.
enum DinosaurKeyIndex { kIsUnlocked, kMissingHealth, kCurrentXP, kCurrentLevel, kNumPrestiges, kCampaignBattles };
inline constexpr const char* kDinosaurKeySuffixes[6] = {"isUnlocked",   "missingHealth", "currentXP",
                                                        "currentLevel", "numPrestiges",  "campaignBattlesCompleted"};

}  // namespace tarvokan
