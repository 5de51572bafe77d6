#pragma once

#include "engine/Camera.h"
#include "engine/WorldShape.h"

namespace tarvokan::engine {

// The sphere round a shape's bounds, kept while the shape's kind and size and every local transform
// from its object up to the root stay as they were: a prop that stands still skips the composing walks
// (a comparing walk is cheaper). Nothing is kept for a chain deeper than kDepth.
class ShapeBounds {
public:
    // Centre and radius in world units.
    void Get(const WorldShape& shape, glm::vec3& centre, float& radius);

private:
    static constexpr int kDepth = 8;
    struct Link {
        const SceneObject* object = nullptr;
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};  // degrees
        glm::vec3 scale{1.0f};
    };
    bool Holds(const WorldShape& shape) const;

    Link links_[kDepth];
    int count_ = 0;  // links kept; 0: nothing kept
    WorldShapeKind kind_ = WorldShapeKind::FloorQuad;
    glm::vec3 size_{0.0f};
    glm::vec3 centre_{0.0f};
    float radius_ = 0.0f;
};

// Whether any of the shape can show through the camera this frame: drawn at all, the camera on, and
// the sphere round the shape's bounds in front of the camera and overlapping its view. A component
// that "runs only while visible" asks this of the live camera, so off-screen work stops.
bool IsShapeVisible(const WorldShape& shape, const Camera* camera);
// The same, with the camera's view already taken (`view` must be `camera.View()` as it stands now):
// a frame of many checks takes the view once.
bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view);
// The same, with the shape's sphere kept in `bounds`.
bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view, ShapeBounds& bounds);

}  // namespace tarvokan::engine
