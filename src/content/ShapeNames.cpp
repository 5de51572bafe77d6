/*
 * Translates between shape values and the names content files use, scanning one table in both
 * directions. A failed lookup gives "Unknown" one way and nullopt the other, so "Unknown" does not
 * convert back to a shape.
 */
#include "content/ShapeNames.h"
#include "ui/Shapes.h"

#include <array>
#include <string>
#include <utility>

namespace tarvokan {

namespace {

using engine::Shape;

// Row order is also the order ShapeNameList prints. The size must match the rows: a larger one
// would add entries with an empty name.
constexpr std::array<std::pair<Shape, std::string_view>, 10> kShapeNames = {{
    {Shape::Rectangle, "Rectangle"},
    {Shape::RoundedRectangle, "RoundedRectangle"},
    {Shape::Circle, "Circle"},
    {Shape::Ring, "Ring"},
    {shapes::kCoin, "Coin"},
    {shapes::kFossil, "Fossil"},
    {Shape::Gear, "Gear"},
    {shapes::kEgg, "Egg"},
    {Shape::Star, "Star"},
    {Shape::Beam, "Beam"},
}};

}  // namespace

std::string_view ShapeName(Shape shape) {
    for (const auto& [candidate, name] : kShapeNames) {
        if (candidate == shape) return name;
    }
    return "Unknown";
}

std::optional<Shape> ShapeFromName(std::string_view name) {
    for (const auto& [shape, candidate] : kShapeNames) {
        if (candidate == name) return shape;
    }
    return std::nullopt;
}

std::string ShapeNameList() {
    std::string list;
    for (const auto& [shape, name] : kShapeNames) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace tarvokan
