#include "engine/LocalTime.h"

#include <ctime>

namespace tarvokan::engine {

LocalClockTime ToLocalTime(UtcTime time) {
    // Floor division: an instant before 1970 still falls in the second it belongs to.
    std::int64_t seconds = time.millis / 1000;
    if (time.millis % 1000 < 0) --seconds;
    const std::time_t stamp = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&stamp, &local) == nullptr) return {};
    return LocalClockTime{local.tm_hour, local.tm_min};
}

}  // namespace tarvokan::engine
