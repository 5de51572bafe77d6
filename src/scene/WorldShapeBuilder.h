#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"

namespace tarvokan {

class Scene;

// Adds the world shapes of one place, each on its own child object of the parent.
class WorldShapeBuilder {
public:
    // Things standing on the floor draw after every flat shape.
    static constexpr int kStandingOrder = 10;

    WorldShapeBuilder(Scene& scene, engine::SceneObject& parent);

    engine::WorldShape& Add(const std::string& name, engine::WorldShapeKind kind, glm::vec3 position, glm::vec3 size,
                            engine::Color top, engine::Color side, int order);
    engine::WorldShape& Box(const std::string& name, glm::vec3 base, glm::vec3 size, engine::Color top,
                            engine::Color side, int order = kStandingOrder);
    engine::WorldShape& Cylinder(const std::string& name, glm::vec3 base, glm::vec3 size, engine::Color top,
                                 engine::Color side, int order = kStandingOrder);
    engine::WorldShape& Disc(const std::string& name, glm::vec3 center, float diameterX, float diameterZ,
                             engine::Color color, int order);
    engine::WorldShape& Quad(const std::string& name, glm::vec3 center, float width, float depth, engine::Color color,
                             int order);

    engine::SceneObject& Parent() { return parent_; }

private:
    Scene& scene_;
    engine::SceneObject& parent_;
};

}  // namespace tarvokan
