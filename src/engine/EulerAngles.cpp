/*
 * Reads the three angles back out of the rotation's matrix, with a separate case near the poles.
 */
#include "engine/EulerAngles.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

namespace tarvokan::engine {

glm::vec3 EulerFromRotation(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm's matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(rotation);
    // Rounding can push the element just past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // From about 89.2 degrees on, cos x nears 0 and these atan2 arguments are mostly rounding
    // error.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace tarvokan::engine
