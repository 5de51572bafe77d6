// The loader of dialogues.json, on any bytes.
#include "ContentFuzz.h"
#include "content/DialogueContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarvokan::fuzz::FeedContent(data, size, tarvokan::ParseDialogueContent);
}
