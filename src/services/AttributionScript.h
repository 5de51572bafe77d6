#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// Starts the attribution SDK when the scene starts. The desktop has no such SDK: the adapter logs
// what it would start, and never the token itself.
class AttributionScript final : public engine::Component {
public:
    AttributionScript(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void StartScene();
    bool IsStarted() const { return started_; }

private:
    Scene& scene_;
    bool started_ = false;
};

}  // namespace tarvokan
