// The loader of music.json, on any bytes.
#include "ContentFuzz.h"
#include "content/MusicContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseMusicContent);
}
