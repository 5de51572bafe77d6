#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "content/GymContent.h"
#include "engine/Color.h"
#include "tutorial/DialogueData.h"

namespace tarvokan {

// The tutorial guide's name plate and the twelve dialogues it speaks, one per tutorial step that talks.
// Every line has passed the same tag reading the reveal uses, so the reveal meets no surprises.
struct DialogueContent {
    static constexpr std::size_t kMaxGuideNameLength = 24;  // characters (code points)
    static constexpr std::size_t kMaxLineBytes = 200;

    std::string guideName;       // 1 to kMaxGuideNameLength characters
    engine::Color guideColor{};  // the name plate's colour
    DialogueData welcomeData;    // waits for a tap after its last line
    DialogueData explainGymData;
    DialogueData upgradeGymData;  // at least 2 lines: line 1 hands over the gold
    DialogueData levelUpData;
    DialogueData dinoMenuData;
    DialogueData startBattleData;
    DialogueData howToBattleData;
    DialogueData earnFossilsData;
    DialogueData unlockEggsData;  // at least 5 lines: lines 1, 3 and 4 point at the three eggs
    DialogueData useEnergyData;
    DialogueData prestigeData;  // at least 2 lines: line 1 points at the prestige button
    DialogueData goodbyeData;
};

std::variant<DialogueContent, ContentError> LoadDialogueContent(const std::filesystem::path& file);
std::variant<DialogueContent, ContentError> ParseDialogueContent(std::string_view jsonText,
                                                                 const std::string& fileNameForErrors);

}  // namespace tarvokan
