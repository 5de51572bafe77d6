#pragma once

#include "engine/Tweens.h"

namespace tarvokan {

// The punch a gym screen gives a number or picture that just rose (a gym's level, the gyms' overall
// level): a tenth larger for 0.2 s, settling in ten swings.
inline void PunchLevel(engine::TweenManager& tweens, engine::SceneObject& target) {
    constexpr glm::vec3 kPunch{1.1f};
    constexpr float kPunchSeconds = 0.2f;
    constexpr int kPunchVibrato = 10;
    constexpr float kPunchElasticity = 1.0f;
    tweens.PunchScale(target, kPunch, kPunchSeconds, kPunchVibrato, kPunchElasticity);
}

}  // namespace tarvokan
