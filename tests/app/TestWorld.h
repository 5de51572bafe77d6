#pragma once

#include <glm/vec3.hpp>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"

namespace tarvokan::app::testing {

// A small world of its own for the drawing tests: one camera above and in front of the origin, and the
// shapes a test adds, each with the same grey sides.
struct TestWorld {
    explicit TestWorld(const char* rootName = "world") : root(registry, rootName) {
        engine::SceneObject& eye = root.AddChild<engine::SceneObject>("camera");
        eye.localPosition = glm::vec3{0.0f, 10.0f, -6.0f};
        eye.localEulerAngles = glm::vec3{60.0f, 0.0f, 0.0f};
        camera = &eye.AddComponent<engine::Camera>();
    }
    engine::WorldShape& Add(engine::WorldShapeKind kind, glm::vec3 position, glm::vec3 size, engine::Color color,
                            int order = 0) {
        engine::SceneObject& object = root.AddChild<engine::SceneObject>("shape");
        object.localPosition = position;
        engine::WorldShape& shape = object.AddComponent<engine::WorldShape>(shapes, kind);
        shape.size = size;
        shape.color = color;
        shape.sideColor = engine::Color::FromHex(0x404858);
        shape.drawOrder = order;
        return shape;
    }

    engine::ObjectRegistry registry;
    engine::WorldShapes shapes;
    engine::SceneObject root;
    engine::Camera* camera = nullptr;
};

}  // namespace tarvokan::app::testing
