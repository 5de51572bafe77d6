#pragma once

namespace tarvokan::engine {

// The portrait reference canvas every layout is authored on, in canvas units (a pixel of a headless
// frame); the window scales it to fit.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

}  // namespace tarvokan::engine
