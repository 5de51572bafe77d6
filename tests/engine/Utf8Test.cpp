#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvokan::engine {
namespace {

struct DecodeCase {
    const char* name;
    std::string text;
    std::vector<char32_t> characters;  // what successive reads return, one per read
};

// A broken sequence reads as one '?' and leaves the byte that broke it for the next read.
const DecodeCase kCases[] = {
    {"ascii", "Az 9~", {U'A', U'z', U' ', U'9', U'~'}},
    {"two-byte", "\xc3\xa9t\xc3\xa9", {U'\u00e9', U't', U'\u00e9'}},
    {"three-byte", "\xe2\x82\xac\xe3\x81\x82", {U'\u20ac', U'\u3042'}},
    {"four-byte", "\xf0\x9f\xa6\x96!", {U'\U0001f996', U'!'}},
    {"truncated at the end", "a\xe2\x82", {U'a', U'?'}},
    {"bad lead byte", "\x80x\xffy\xf8z", {U'?', U'x', U'?', U'y', U'?', U'z'}},
    {"bad continuation byte", "\xe2(\xa1", {U'?', U'(', U'?'}},
    {"lead byte where a continuation belongs", "\xc3\xc3\xa9", {U'?', U'\u00e9'}},
};

TEST(Utf8Test, DecodesEachSequenceAndMovesPastIt) {
    for (const DecodeCase& entry : kCases) {
        SCOPED_TRACE(entry.name);
        std::vector<char32_t> decoded;
        std::size_t index = 0;
        while (index < entry.text.size()) decoded.push_back(DecodeUtf8(entry.text, index));
        EXPECT_EQ(decoded, entry.characters);
        EXPECT_EQ(index, entry.text.size());
    }
}

}  // namespace
}  // namespace tarvokan::engine
