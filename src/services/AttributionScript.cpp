#include "services/AttributionScript.h"

#include "core/Scene.h"

namespace tarvokan {

void AttributionScript::StartScene() {
    const std::string& token = scene_.settings.attributionAppToken;
    if (!ServiceSettings::IsValidAttributionToken(token)) {
        scene_.log.Write(token.empty() ? "attribution: no app token configured; not started"
                                       : "attribution: the app token is not 12 lowercase letters and digits; not started");
        return;
    }
    // The SDK's own component lives on a new object of its own, as the SDK expects.
    scene_.world->AddChild<engine::SceneObject>("AttributionSdk");
    started_ = true;
    scene_.log.Write("attribution: started (environment production, log level info, suppress allowed, "
                     "sending in background)");
}

}  // namespace tarvokan
