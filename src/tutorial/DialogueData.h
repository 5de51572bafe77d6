#pragma once

#include <string>
#include <vector>

namespace tarvokan {

// One authored dialogue of the guide: its lines in order, each plain text with tags in angle brackets
// ("<speed=20>", "<emotion=happy>", "<b>"). Content checks that there is at least one line.
struct DialogueData {
    std::vector<std::string> conversationBlock;
};

}  // namespace tarvokan
