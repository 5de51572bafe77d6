#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tarvokan::test {

// Whether the run promises every device the window and sound tests use (offscreen video with an
// accelerated renderer, SDL's dummy and disk audio, the MIDI player and its soundfont): scripts/test
// sets TARVOKAN_REQUIRE_DEVICES=1, for CI has them all, and a skip there would hide a broken backend.
inline bool DevicesRequired() {
    const char* value = std::getenv("TARVOKAN_REQUIRE_DEVICES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace tarvokan::test

// Skips the test for want of a device, saying why, or fails it where the run requires every device.
// `message` is what follows `<<`, e.g. TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << error).
#define TARVOKAN_SKIP_WITHOUT_DEVICE(message)                                                    \
    do {                                                                                         \
        if (::tarvokan::test::DevicesRequired()) {                                               \
            GTEST_FAIL() << "TARVOKAN_REQUIRE_DEVICES=1, yet a device is missing: " << message; \
        }                                                                                        \
        GTEST_SKIP() << message;                                                                 \
    } while (false)
