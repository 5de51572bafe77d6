// The loader of dinosaurs.json, on any bytes.
#include "ContentFuzz.h"
#include "content/DinoContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseDinoContent);
}
