// The loader of enemies.json, on any bytes.
#include "ContentFuzz.h"
#include "content/EnemyContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseEnemyContent);
}
