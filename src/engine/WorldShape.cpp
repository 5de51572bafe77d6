/*
 * Lists a shape in its scene's registry from construction to destruction, keeping the others in
 * creation order on removal, and scales its size for drawing.
 */
#include "engine/WorldShape.h"

#include <algorithm>

#include <glm/common.hpp>

namespace tarvokan::engine {

WorldShape::WorldShape(SceneObject& owner, WorldShapes& shapes, WorldShapeKind shapeKind)
    : Component(owner), kind(shapeKind), shapes_(shapes) {
    shapes_.Add(this);
}

WorldShape::~WorldShape() { shapes_.Remove(this); }

glm::vec3 WorldShape::WorldSize() const { return size * glm::abs(Owner().WorldScale()); }

void WorldShapes::Remove(WorldShape* shape) { std::erase(shapes_, shape); }

}  // namespace tarvokan::engine
