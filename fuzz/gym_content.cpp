// The loader of gyms.json, on any bytes.
#include "ContentFuzz.h"
#include "content/GymContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseGymContent);
}
