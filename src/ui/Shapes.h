#pragma once

#include "engine/Widget.h"

namespace tarvokan::shapes {

// The game's own pictures in the engine's picture slots: the front end knows how to draw them.
inline constexpr engine::Shape kCoin = engine::Shape::Picture0;
inline constexpr engine::Shape kFossil = engine::Shape::Picture1;
inline constexpr engine::Shape kEgg = engine::Shape::Picture2;

}  // namespace tarvokan::shapes
