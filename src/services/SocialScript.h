#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// Starts the social SDK when its object is created. The desktop adapter initialises at once.
class SocialScript final : public engine::Component {
public:
    SocialScript(engine::SceneObject& owner, Scene& scene);

    bool IsInitialized() const { return initialized_; }
    bool IsActivated() const { return activated_; }
    // The SDK covers the game (false) or gives it back (true): the game pauses meanwhile.
    void OnHideGame(bool isGameShown);

    // Lets a test make initialisation fail.
    void InitializeForTest(bool succeeds);

private:
    void Initialize(bool succeeds);
    void InitCallback();
    void ActivateApp();

    Scene& scene_;
    bool initialized_ = false;
    bool activated_ = false;
};

}  // namespace tarvokan
