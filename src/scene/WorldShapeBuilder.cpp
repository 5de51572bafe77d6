/*
 * Creates world shapes as children of one parent, each a fresh scene object carrying a WorldShape
 * component. The named helpers only choose the kind and lay out their arguments; Add does the
 * creation for all of them. The returned shape can be adjusted further by the caller.
 */
#include "scene/WorldShapeBuilder.h"

#include "core/Scene.h"

namespace tarvokan {

using engine::Color;
using engine::SceneObject;
using engine::WorldShape;
using engine::WorldShapeKind;
using glm::vec3;

WorldShapeBuilder::WorldShapeBuilder(Scene& scene, SceneObject& parent) : scene_(scene), parent_(parent) {}

WorldShape& WorldShapeBuilder::Add(const std::string& name, WorldShapeKind kind, vec3 position, vec3 size, Color top,
                                   Color side, int order) {
    SceneObject& object = parent_.AddChild<SceneObject>(name);
    // Relative to the parent, so moving the parent moves the whole place with it.
    object.localPosition = position;
    WorldShape& shape = object.AddComponent<WorldShape>(scene_.worldShapes, kind);
    shape.size = size;
    shape.color = top;
    shape.sideColor = side;
    shape.drawOrder = order;
    return shape;
}

WorldShape& WorldShapeBuilder::Box(const std::string& name, vec3 base, vec3 size, Color top, Color side, int order) {
    return Add(name, WorldShapeKind::Box, base, size, top, side, order);
}

WorldShape& WorldShapeBuilder::Cylinder(const std::string& name, vec3 base, vec3 size, Color top, Color side,
                                        int order) {
    return Add(name, WorldShapeKind::Cylinder, base, size, top, side, order);
}

WorldShape& WorldShapeBuilder::Disc(const std::string& name, vec3 center, float diameterX, float diameterZ, Color color,
                                    int order) {
    // Flat shapes have no height and no visible side, so the size is diameters on x and z with y
    // at zero, and one colour serves both faces. Diameters 2 and 3 give a size of (2, 0, 3).
    return Add(name, WorldShapeKind::Disc, center, vec3{diameterX, 0.0f, diameterZ}, color, color, order);
}

WorldShape& WorldShapeBuilder::Quad(const std::string& name, vec3 center, float width, float depth, Color color,
                                    int order) {
    return Add(name, WorldShapeKind::FloorQuad, center, vec3{width, 0.0f, depth}, color, color, order);
}

}  // namespace tarvokan
