#pragma once

#include <string>

namespace tarvokan {

// Small numbers written into a text in place: a string that already has the room allocates nothing,
// so the screens can rewrite their labels every time they change.

// The plain decimal form, "42".
void WritePlainInt(std::string& out, int value);
// A 0-based level as the player reads it: "Lvl " and the level + 1.
void WriteLevelText(std::string& out, int zeroBasedLevel);

}  // namespace tarvokan
