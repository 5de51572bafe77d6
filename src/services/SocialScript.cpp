/*
 * Initialises during construction and passes the result through InitCallback, which activates the
 * app or logs the failure. Afterwards OnHideGame drives the scene clock.
 */
#include "services/SocialScript.h"

#include "core/Scene.h"

namespace tarvokan {

SocialScript::SocialScript(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    if (initialized_) {
        ActivateApp();
        return;
    }
    Initialize(true);
}

void SocialScript::Initialize(bool succeeds) {
    initialized_ = succeeds;
    InitCallback();
}

// Clears the activation left by an earlier run, so a failed one does not still report activated.
void SocialScript::InitializeForTest(bool succeeds) {
    activated_ = false;
    Initialize(succeeds);
}

void SocialScript::InitCallback() {
    if (initialized_) {
        ActivateApp();
    } else {
        scene_.log.Write("social: failed to initialise the social SDK");
    }
}

void SocialScript::ActivateApp() {
    activated_ = true;
    scene_.log.Write("social: initialised; app activated");
}

// Returning sets the scale to 1 and does not restore an earlier value.
void SocialScript::OnHideGame(bool isGameShown) { scene_.clock.SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace tarvokan
