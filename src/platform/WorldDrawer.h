#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Painter.h"
#include "engine/Camera.h"
#include "engine/WorldShape.h"

namespace tarvokan::app {

// Draws the world's shapes as the gym camera sees them, onto the canvas, under the widgets, each
// turned by its object's world rotation.
//
// Painter's algorithm: shapes draw by drawOrder, and within one order from the farthest (by the
// distance from the camera to the shape's position) to the nearest, ties in creation order. The
// drawOrder comes first because flat shapes lie on one another: a mat nearer the camera than the
// floor's centre must still draw after the floor. A box shows the faces turned towards the camera,
// which for a convex solid never overlap one another.
class WorldDrawer {
public:
    explicit WorldDrawer(Painter& painter);

    // Told after each shape has gone to the painter, in drawing order (the world layer cache cuts the
    // painter's batch there).
    class Listener {
    public:
        virtual void ShapeDrawn(const engine::WorldShape& shape) = 0;

    protected:
        ~Listener() = default;
    };

    // Nothing is drawn while the camera is switched off or its object hidden.
    void Draw(const engine::Camera& camera, const engine::WorldShapes& shapes, Listener* listener = nullptr);

private:
    struct Entry {
        const engine::WorldShape* shape = nullptr;
        float distance = 0.0f;
        int index = 0;
    };
    // The camera of this Draw, its frame precomputed once.
    struct View {
        const engine::Camera* camera = nullptr;
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
    };

    // A shape's own axes in the world: its object's position and world rotation.
    struct Frame {
        glm::vec3 origin{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 At(glm::vec3 local) const { return origin + rotation * local; }
    };

    void DrawShape(const engine::WorldShape& shape);
    void DrawFloorQuad(const engine::WorldShape& shape, const Frame& frame, glm::vec3 size);
    void DrawBox(const engine::WorldShape& shape, const Frame& frame, glm::vec3 size);
    void DrawDisc(const Frame& frame, glm::vec3 size, engine::Color color);
    void DrawCylinder(const engine::WorldShape& shape, const Frame& frame, glm::vec3 size);
    // A rectangle on the frame's plane y = height, from (x0, z0) to (x1, z1).
    void FillFlatRect(const Frame& frame, float x0, float z0, float x1, float z1, float height, engine::Color color);
    // Projects the points and fills their (convex) outline; false drew nothing because a point lies
    // behind the camera's near plane.
    bool FillProjected(std::span<const glm::vec3> points, engine::Color color);
    // True when the screen points all lie beyond one edge of the camera's view.
    bool OffView(std::span<const glm::vec2> points) const;
    // The ring of a circle on the frame's plane y = height, into ring_.
    void BuildRing(const Frame& frame, glm::vec3 size, float height);
    bool InFrontOfCamera(glm::vec3 point) const;

    Painter& painter_;
    View view_;
    // Scratch, reused every frame so drawing allocates nothing once warm.
    std::vector<Entry> order_;
    std::vector<glm::vec3> ring_;
    std::vector<glm::vec2> projected_;
    std::vector<glm::vec2> hull_;
};

}  // namespace tarvokan::app
