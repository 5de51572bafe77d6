#pragma once

#include <string>

namespace tarvokan {

// Keys of the outside services. They come from the build or the environment, never from the source,
// and are never written to a log.
struct ServiceSettings {
    std::string attributionAppToken;
    std::string adSdkKey;

    // The build's values, overridden by TARVOKAN_ATTRIBUTION_TOKEN and TARVOKAN_AD_SDK_KEY.
    static ServiceSettings FromBuildAndEnvironment();
    static bool IsValidAttributionToken(const std::string& token);
    static bool IsValidAdSdkKey(const std::string& key);
};

}  // namespace tarvokan
