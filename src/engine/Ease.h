#pragma once

namespace tarvokan::engine {

// The standard easing curves (Penner's equations).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};

// The ease every tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (clamped, NaN counts as 0): 0 gives 0 and 1 gives 1 for every curve; Back and
// Elastic overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace tarvokan::engine
