#include "services/MediationScript.h"

#include "core/Scene.h"

namespace tarvokan {

MediationScript::MediationScript(engine::SceneObject& owner, Scene& scene) : Component(owner) {
    const std::string& key = scene.settings.adSdkKey;
    // Empty or malformed alike: the line tells nothing of what the key holds.
    if (!ServiceSettings::IsValidAdSdkKey(key)) {
        scene.log.Write("no ad SDK key configured; mediation not started");
        return;
    }
    scene.ads.SetSdkKey(key);
    scene.ads.SetUserId(scene.deviceId);
    scene.ads.SetVerboseLogging(true);
    scene.ads.InitializeSdk();
    started_ = true;
}

}  // namespace tarvokan
