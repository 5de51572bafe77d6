#include "core/ProgressionFormula.h"

#include <cmath>
#include <cstdint>

namespace tarvokan {

double ScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue, int baseValue) {
    // Summed wide: a level at the top of an int plus its additional levels would wrap.
    const std::int64_t level = static_cast<std::int64_t>(passedLevel) + additionalLevels + 1;
    const float tier = std::floor(static_cast<float>(level) / tierValue);
    const double exponent = std::pow(static_cast<double>(tier) + 1.0, static_cast<double>(scaleValue));
    const double value = std::pow(static_cast<double>(level), exponent);
    // nearbyint rounds half to even under the default rounding mode.
    return std::nearbyint(value) * static_cast<double>(baseValue);
}

float ScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue, float baseValue) {
    const float level = static_cast<float>(static_cast<std::int64_t>(passedLevel) + additionalLevels + 1);
    const float tier = std::floor(level / tierValue);
    const float exponent = std::pow(tier + 1.0f, scaleValue);
    const float value = std::pow(level, exponent);
    // Rounded in double, not through an int: the same whole number, and no overflow past an int's range.
    const float rounded = static_cast<float>(std::nearbyint(static_cast<double>(value)));
    return rounded * baseValue;
}

float OfflineTickCount(float offlineSeconds, float barPeriod) { return std::floor(offlineSeconds / barPeriod); }

}  // namespace tarvokan
