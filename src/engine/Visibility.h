#pragma once

#include "engine/Camera.h"
#include "engine/WorldShape.h"

namespace tarvokan::engine {

// Whether any of the shape can show through the camera this frame: drawn at all, the camera on, and
// the sphere round the shape's bounds in front of the camera and overlapping its view. A component
// that "runs only while visible" asks this of the live camera, so off-screen work stops.
bool IsShapeVisible(const WorldShape& shape, const Camera* camera);
// The same, with the camera's view already taken (`view` must be `camera.View()` as it stands now):
// a frame of many checks takes the view once.
bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view);

}  // namespace tarvokan::engine
