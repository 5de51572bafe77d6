#pragma once

#include <optional>
#include <string_view>

#include "engine/Widget.h"

namespace tarvokan {

// The names content files use for the shapes the front end can draw.
std::string_view ShapeName(engine::Shape shape);
// Exact, case-sensitive match; nothing for an unknown name.
std::optional<engine::Shape> ShapeFromName(std::string_view name);
// "Rectangle, RoundedRectangle, ..." for error messages.
std::string ShapeNameList();

}  // namespace tarvokan
