#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {

// What the front end draws for an object of the 3D world, turned by the object's world rotation
// about its position (the axes below are the object's own).
//  - FloorQuad: a rectangle of size.x by size.z lying on the plane y = position.y, centred there.
//  - Disc: an ellipse of diameters size.x and size.z lying on that plane, centred there.
//  - Box: size.x by size.y by size.z standing on its base, whose centre is the position.
//  - Cylinder: upright, diameters size.x and size.z, height size.y, standing on its base centre.
enum class WorldShapeKind { FloorQuad, Box, Disc, Cylinder };

class WorldShapes;

// Registers with the scene's WorldShapes for its whole lifetime, as a collider does with its world.
class WorldShape final : public Component {
public:
    WorldShape(SceneObject& owner, WorldShapes& shapes, WorldShapeKind shapeKind);
    ~WorldShape() override;

    WorldShapeKind kind;
    // Local size, multiplied by the object's world scale.
    glm::vec3 size{1.0f};
    // Flat shapes and the tops of boxes and cylinders.
    Color color{};
    // The sides of boxes and cylinders: darker, so the solid reads as lit from above.
    Color sideColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    // FloorQuad: lines of lineColor, lineWidth wide, every lineSpacing units from the quad's edges; 0 draws none.
    float lineSpacing = 0.0f;
    float lineWidth = 0.05f;
    Color lineColor{};
    // Scrolls the lines, in cells of lineSpacing: the repeating fill is offset by this, wrapped into
    // one cell, so any value draws (the pattern of offset 1 is that of offset 0).
    glm::vec2 patternOffset{0.0f};
    // Which lines a FloorQuad draws: those at steps along x (running along z), those at steps along z.
    bool linesAlongX = true;
    bool linesAlongZ = true;
    // Lower orders draw first (the floor, then what lies on it, then what stands on it); within an
    // order the farther shape draws first.
    int drawOrder = 0;
    bool enabled = true;

    // True when the drawer should draw it: enabled, and its object active in the hierarchy.
    bool IsShown() const { return enabled && EnabledSelf() && Owner().ActiveInHierarchy(); }
    // The size after the object's world scale (negative scales count by their magnitude).
    glm::vec3 WorldSize() const;

private:
    WorldShapes& shapes_;
};

// The world shapes of one scene, in creation order. Must outlive them.
class WorldShapes {
public:
    WorldShapes() = default;
    WorldShapes(const WorldShapes&) = delete;
    WorldShapes& operator=(const WorldShapes&) = delete;

    const std::vector<WorldShape*>& All() const { return shapes_; }
    int Count() const { return static_cast<int>(shapes_.size()); }

private:
    friend class WorldShape;
    void Add(WorldShape* shape) { shapes_.push_back(shape); }
    void Remove(WorldShape* shape);

    std::vector<WorldShape*> shapes_;
};

}  // namespace tarvokan::engine
