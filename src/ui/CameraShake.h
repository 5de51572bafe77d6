#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The three shake profiles, each one shake of the scene's shared shaker, which puts it on whichever
// camera is live as an offset of the view; the camera's own transform is never written.
class CameraShake final : public engine::Component {
public:
    CameraShake(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    // A heavy landing: magnitude 4, roughness 2, in over 0.1 s, out over 1 s.
    void ShakeThatCam();
    // A hand-held wobble: 2, 4, 0.1 s, 0.5 s.
    void ShakeThatCamHand();
    // A fast buzz: 10, 50, 0.1 s, 0.5 s.
    void ShakeThatCamSugarRush();

private:
    Scene& scene_;
};

}  // namespace tarvokan
