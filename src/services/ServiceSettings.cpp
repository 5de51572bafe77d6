/*
 * Fills the service keys from environment variables, with compiled-in macro values as the
 * fallback, and checks the shape of keys. Loading does not validate, so a malformed value is
 * stored as it is and the user of a key must run the matching check.
 */
#include "services/ServiceSettings.h"

#include <cctype>
#include <cstdlib>

#ifndef TARVOKAN_BUILD_ATTRIBUTION_TOKEN
#define TARVOKAN_BUILD_ATTRIBUTION_TOKEN ""
#endif
#ifndef TARVOKAN_BUILD_AD_SDK_KEY
#define TARVOKAN_BUILD_AD_SDK_KEY ""
#endif

namespace tarvokan {

namespace {

std::string FromEnvironmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset and cannot blank out the compiled-in value.
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

ServiceSettings ServiceSettings::FromBuildAndEnvironment() {
    ServiceSettings settings;
    settings.attributionAppToken = FromEnvironmentOr("TARVOKAN_ATTRIBUTION_TOKEN", TARVOKAN_BUILD_ATTRIBUTION_TOKEN);
    settings.adSdkKey = FromEnvironmentOr("TARVOKAN_AD_SDK_KEY", TARVOKAN_BUILD_AD_SDK_KEY);
    return settings;
}

bool ServiceSettings::IsValidAttributionToken(const std::string& token) {
    if (token.size() != 12) return false;
    for (const char c : token) {
        // The casts are needed because the cctype functions are undefined for negative char
        // values.
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool ServiceSettings::IsValidAdSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (const char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

}  // namespace tarvokan
