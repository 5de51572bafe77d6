// The loader of particles.json, on any bytes.
#include "ContentFuzz.h"
#include "content/ParticleContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseParticleContent);
}
