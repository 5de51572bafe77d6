/*
 * Checks the helpers that read the inside of a dialogue tag, as plain functions without a rig.
 * StripSpaces normalises the text, ClassifyTag splits it into a kind and a value, IsHiddenTag
 * tells whether that kind is kept from the shown line, and ParseTagNumber turns a value into a
 * number or refuses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tutorial/DialogueTags.h"

namespace tarvokan {
namespace {

TEST(DialogueTagsTest, StripSpacesRemovesEverySpaceAndReusesTheBuffer) {
    EXPECT_EQ(StripSpaces(" speed = 1 2 "), "speed=12");
    EXPECT_EQ(StripSpaces("color=#ffd166"), "color=#ffd166");
    EXPECT_EQ(StripSpaces("   "), "");
    // Starts longer than the result, so text that was appended to or only partly overwritten would
    // show.
    std::string buffer = "left over from an earlier tag";
    StripSpaces("emotion = wince", buffer);
    EXPECT_EQ(buffer, "emotion=wince");
}

TEST(DialogueTagsTest, ClassifiesByPrefixAndCutsTheValueAtASecondEquals) {
    const struct {
        const char* tag;
        DialogueTagKind kind;
        // Empty when the tag names no value, and for formatting tags even if they have one:
        // "color=#ffd166" gives "".
        const char* value;
    } kCases[] = {
        {"speed=18", DialogueTagKind::Speed, "18"},
        {"pause=0.4", DialogueTagKind::Pause, "0.4"},
        {"emotion=surprised", DialogueTagKind::Emotion, "surprised"},
        {"action=rain", DialogueTagKind::Action, "rain"},
        {"speed=12=34", DialogueTagKind::Speed, "12"},
        {"action=", DialogueTagKind::Action, ""},
        // Hidden but inert: it starts with "action" and names nothing.
        {"actionsparkle", DialogueTagKind::InertAction, ""},
        {"action", DialogueTagKind::InertAction, ""},
        {"b", DialogueTagKind::Formatting, ""},
        {"/color", DialogueTagKind::Formatting, ""},
        {"color=#ffd166", DialogueTagKind::Formatting, ""},
        // Only the exact prefixes count: these are formatting as far as the reveal knows.
        {"speed", DialogueTagKind::Formatting, ""},
        {"Speed=18", DialogueTagKind::Formatting, ""},
        {"emotions=happy", DialogueTagKind::Formatting, ""},
        {"", DialogueTagKind::Formatting, ""},
    };
    for (const auto& entry : kCases) {
        SCOPED_TRACE(entry.tag);
        const DialogueTag tag = ClassifyTag(entry.tag);
        EXPECT_EQ(tag.kind, entry.kind);
        EXPECT_EQ(tag.value, entry.value);
        // An inert action is hidden as well, so a mistyped "actionsparkle" does nothing yet does
        // not appear in the line.
        EXPECT_EQ(IsHiddenTag(tag.kind), entry.kind != DialogueTagKind::Formatting);
    }
}

TEST(DialogueTagsTest, ReadsNumbersWholeFiniteAndWithAPoint) {
    const struct {
        const char* text;
        // Empty means refused. The whole text must be a number, so "12cps" is not read as 12, nor
        // "1,5" as 1, and "1e99" is too large for a float. Negative numbers pass, which leaves
        // range checks to the caller.
        std::optional<float> number;
    } kCases[] = {
        {"18", 18.0f},      {"0.4", 0.4f},         {"0", 0.0f},           {"-1", -1.0f},           {"1e1", 10.0f},
        {".5", 0.5f},       {"1,5", std::nullopt}, {"abc", std::nullopt}, {"12cps", std::nullopt}, {"+3", std::nullopt},
        {"", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e99", std::nullopt},
    };
    for (const auto& entry : kCases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(ParseTagNumber(entry.text), entry.number);
    }
}

}  // namespace
}  // namespace tarvokan
