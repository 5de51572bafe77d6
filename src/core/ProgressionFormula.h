#pragma once

#include <algorithm>

namespace tarvokan {

// One more, stopping at `bound` (a bound of the save key table) instead of wrapping or passing it.
inline int SaturatingIncrement(int value, int bound) { return value < bound ? value + 1 : value; }

// A loaded level or count brought into 0..bound: the game does not count on the store to have
// checked, and a value out of range would overflow or poison the formulas.
inline int ClampLoaded(int value, int bound) { return std::clamp(value, 0, bound); }

// The progression formula: level-dependent numbers of the whole game come from it. The level number
// L = passedLevel + additionalLevels + 1 is raised to a power that steps up every `tierValue` levels.
// The double variant rounds in double and scales by an integer base.
double ScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue, int baseValue);
// The single-precision variant: every step in float, the power rounded to a whole number before the base.
float ScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue, float baseValue);

// Whole bar fills in a time away, in single precision as saved times are; negative when the clock went back.
float OfflineTickCount(float offlineSeconds, float barPeriod);

}  // namespace tarvokan
