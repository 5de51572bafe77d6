// Every tag of every dialogue line passes through here, in the content check and in the reveal.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "tutorial/DialogueTags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvokan;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string stripped = StripSpaces(text);
    if (stripped.find(' ') != std::string::npos || stripped.size() > text.size()) __builtin_trap();
    const DialogueTag tag = ClassifyTag(stripped);
    // The value is a view into the classified text.
    if (!tag.value.empty() && (tag.value.data() < stripped.data() ||
                               tag.value.data() + tag.value.size() > stripped.data() + stripped.size())) {
        __builtin_trap();
    }
    if (const std::optional<float> number = ParseTagNumber(tag.value); number && !std::isfinite(*number)) {
        __builtin_trap();
    }
    if (const std::optional<float> number = ParseTagNumber(text); number && !std::isfinite(*number)) __builtin_trap();
    return 0;
}
