#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// A quick slide: each time its object is shown, objectToMove jumps to startPoint and moves to
// endPoint over kSeconds; then the object hides itself again.
class ActivateTween final : public engine::Component {
public:
    static constexpr float kSeconds = 0.25f;

    ActivateTween(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    engine::SceneObject* objectToMove = nullptr;
    engine::SceneObject* startPoint = nullptr;
    engine::SceneObject* endPoint = nullptr;

protected:
    void OnEnable() override;

private:
    Scene& scene_;
};

}  // namespace tarvokan
