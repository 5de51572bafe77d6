#pragma once

#include "engine/UtcTime.h"

namespace tarvokan::engine {

// A wall-clock reading in the device's time zone (TZ, as the C library reads it).
struct LocalClockTime {
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
};

LocalClockTime ToLocalTime(UtcTime time);

}  // namespace tarvokan::engine
