#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// Starts the ad-mediation SDK when its object is created: the build's SDK key, the device's
// identifier as the user, verbose logging (to the debug log), then initialisation. Without a
// well-formed key the SDK is not started; the house ads need none and run anyway.
class MediationScript final : public engine::Component {
public:
    MediationScript(engine::SceneObject& owner, Scene& scene);

    bool IsStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace tarvokan
