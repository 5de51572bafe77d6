/*
 * Checks the guide's talks twice over: the shipped content as it loads from the asset directory,
 * and the parser on small texts. The shipped tests walk one table of member pointers, so the same
 * checks reach each listed talk. The parser tests start from one valid text, change a single spot
 * in it and hand the result to ParseDialogueContent, which returns either the content or an error.
 * The errors for broken talks are compared word for word, so a change to the parser's wording,
 * limits or lists of names has to be made here too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/LayoutCheck.h"
#include "content/DialogueContent.h"
#include "content/GameContent.h"

namespace tarvokan {
namespace {

// A label only: the parser is given the text itself and puts this name in front of its errors, so
// no file of that name is opened.
constexpr const char* kFileName = "talk.json";

// Ties a talk's key, shown when a check fails, to the member that holds it. The member pointer is
// applied to a loaded content with content.*field, so the table needs no object of its own.
struct Dialogue {
    const char* key;
    DialogueData DialogueContent::*field;
};

// Both shipped tests go by this table, so a talk that is added to DialogueContent but not here
// gets no contrast or length check.
constexpr Dialogue kDialogues[] = {
    {"welcome", &DialogueContent::welcomeData},         {"explainGym", &DialogueContent::explainGymData},
    {"upgradeGym", &DialogueContent::upgradeGymData},   {"levelUp", &DialogueContent::levelUpData},
    {"dinoMenu", &DialogueContent::dinoMenuData},       {"startBattle", &DialogueContent::startBattleData},
    {"howToBattle", &DialogueContent::howToBattleData}, {"earnFossils", &DialogueContent::earnFossilsData},
    {"unlockEggs", &DialogueContent::unlockEggsData},   {"useEnergy", &DialogueContent::useEnergyData},
    {"prestige", &DialogueContent::prestigeData},       {"goodbye", &DialogueContent::goodbyeData},
};

// What the bubble shows of a line, in characters: the text outside the tags.
std::size_t ShownCharacters(std::string_view line) {
    // For example "<speed=18>Hello!" counts 6: the brackets switch inTag on and off and are not
    // counted, nor is anything between them.
    std::size_t count = 0;
    bool inTag = false;
    for (const char c : line) {
        if (c == '<' || c == '>') {
            inTag = c == '<';
        } else if (!inTag && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over, so a
            // two-byte letter such as C3 A4 counts once.
            ++count;
        }
    }
    return count;
}

// A coloured word in a line is read on the bubble's white: it keeps the contrast body text needs.
TEST(DialogueContentShipped, ColouredWordsReadOnTheWhiteBubble) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    // The message after << is evaluated only when the assertion fails. On success the variant
    // holds no ContentError and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const DialogueContent& content = std::get<GameContent>(loaded).dialogues;
    const engine::Color bubble = engine::Color::FromHex(0xffffff);
    const std::string tag = "<color=#";
    int coloured = 0;
    for (const Dialogue& dialogue : kDialogues) {
        for (const std::string& line : (content.*dialogue.field).conversationBlock) {
            // Searching on from at + 1 finds further coloured words in the same line. The search
            // matches this exact spelling of the tag, without spaces.
            for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + 1)) {
                const std::string hex = line.substr(at + tag.size(), 6);
                const engine::Color color = engine::Color::FromHex(std::stoul(hex, nullptr, 16));
                EXPECT_GE(app::LayoutCheck::ContrastRatio(color, bubble), 4.5f) << dialogue.key << ": #" << hex;
                ++coloured;
            }
        }
    }
    // Without this the test would pass on content that colours no word at all, having compared
    // nothing.
    EXPECT_GT(coloured, 0);
}

TEST(DialogueContentShipped, LoadsAndEveryLineFitsTheBubble) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const DialogueContent& content = std::get<GameContent>(loaded).dialogues;
    EXPECT_EQ(content.guideName, "Tarvo");
    EXPECT_EQ(content.guideColor, engine::Color::FromHex(0x2a9d8f));
    for (const Dialogue& dialogue : kDialogues) {
        SCOPED_TRACE(dialogue.key);
        const std::vector<std::string>& lines = (content.*dialogue.field).conversationBlock;
        // Short talks of two to five lines; the eggs take five or six, as the tutorial points at each in turn.
        const bool isEggs = dialogue.field == &DialogueContent::unlockEggsData;
        // Stricter than the parser, which takes a single line for talks such as levelUp. For the
        // eggs the lower limit of 5 is the parser's own.
        EXPECT_GE(lines.size(), isEggs ? 5u : 2u);
        EXPECT_LE(lines.size(), isEggs ? 6u : 5u);
        // 820 x 230 canvas units at 38 points hold about 110 characters.
        for (const std::string& line : lines) EXPECT_LE(ShownCharacters(line), 110u) << line;
    }
}

std::string ValidText() {
    return R"({"notes": "ignored", "guide": {"name": "Tarvo", "color": "#2a9d8f"},
 "dialogues": {
  "welcome": ["<speed=18>Hello!"],
  "explainGym": ["Gyms."],
  "upgradeGym": ["Upgrades cost gold.", "Tap the Income gym."],
  "levelUp": ["The bar."],
  "dinoMenu": ["Level 2!"],
  "startBattle": ["Battle!"],
  "howToBattle": ["Tap to hit."],
  "earnFossils": ["<emotion=happy>Victory!"],
  "unlockEggs": ["Eggs.", "Gym egg.", "Gym levels.", "Battle egg.", "Mystery egg."],
  "useEnergy": ["<action=sparkle>Energy."],
  "prestige": ["Max level.", "<pause=0.4>Tap Prestige."],
  "goodbye": ["Bye!"]
 }})";
}

// Returns nothing unless "from" occurs exactly once, so a case cannot pass because its edit
// changed nothing or hit another talk. The text is taken by value and the caller's copy stays as
// it was.
std::optional<std::string> Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // The npos test catches a missing piece, for which text.replace would throw std::out_of_range.
    // The second search starts one past the first hit, so overlapping repeats count too.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return std::nullopt;
    text.replace(at, from.size(), to);
    return text;
}

// Repeats whole pieces, which std::string(n, c) can do only for single bytes: 24 times the
// two-byte C3 A4 gives 48 bytes and 24 characters.
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(DialogueContentParse, KeepsTheLinesAsWritten) {
    auto parsed = ParseDialogueContent(ValidText(), kFileName);
    ASSERT_TRUE(std::holds_alternative<DialogueContent>(parsed)) << std::get<ContentError>(parsed).message;
    const DialogueContent& content = std::get<DialogueContent>(parsed);
    EXPECT_EQ(content.guideName, "Tarvo");
    EXPECT_EQ(content.guideColor, engine::Color::FromHex(0x2a9d8f));
    // The tag is still in the stored line: parsing checks markup but does not strip it.
    EXPECT_EQ(content.welcomeData.conversationBlock, std::vector<std::string>{"<speed=18>Hello!"});
    EXPECT_EQ(content.prestigeData.conversationBlock,
              (std::vector<std::string>{"Max level.", "<pause=0.4>Tap Prestige."}));
    ASSERT_EQ(content.unlockEggsData.conversationBlock.size(), 5u);
    EXPECT_EQ(content.unlockEggsData.conversationBlock[4], "Mystery egg.");
    EXPECT_EQ(content.goodbyeData.conversationBlock, std::vector<std::string>{"Bye!"});
}

// Tags are read the way the reveal reads them: spaces inside are ignored, and a value ends at a second "=".
TEST(DialogueContentParse, AcceptsTagsTheRevealReads) {
    // Several cases sit on a limit: speed 0.5 and pause 0 are the lowest values taken, 24
    // characters the longest name and 200 bytes the longest line. Each only has to be accepted;
    // the value read from it is not compared.
    const struct {
        std::string from;
        std::string to;
    } kCases[] = {
        {"<speed=18>", "<speed = 12>"},
        {"<speed=18>", "< speed=0.5 >"},
        {"<speed=18>", "<speed=12=ignored>"},
        {"<pause=0.4>", "<pause=0>"},
        {"<emotion=happy>", "<emotion = surprised>"},
        {"<emotion=happy>", "<emotion=wince>"},
        {"<action=sparkle>", "<action = rain>"},
        {"<action=sparkle>", "<action=shake>"},
        {"\"Battle!\"", "\"<b>Battle</b> <color=#ffd166>now</color>!\""},
        {"\"Tarvo\"", "\"" + std::string(24, 'T') + "\""},
        // Characters, not bytes: 24 two-byte letters still fit the name plate.
        {"\"Tarvo\"", "\"" + Repeated("\xC3\xA4", 24) + "\""},
        {"\"Bye!\"", "\"" + std::string(200, 'a') + "\""},
    };
    for (const auto& entry : kCases) {
        SCOPED_TRACE(entry.to);
        std::optional<std::string> text = Edited(ValidText(), entry.from, entry.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text exactly once";
        auto parsed = ParseDialogueContent(*text, kFileName);
        EXPECT_TRUE(std::holds_alternative<DialogueContent>(parsed)) << std::get<ContentError>(parsed).message;
    }
}

// One edit to the valid text and the whole error it must give. The name only labels the case in
// the output, since the edited piece alone may say little.
struct BrokenCase {
    const char* name;
    std::string from;
    std::string to;
    std::string message;  // after "talk.json: "
};

TEST(DialogueContentParse, EachBrokenTextNamesTheDialogueAndTheLine) {
    // Positions count from 0, in lines and in bytes: in "Gyms <3" the "<" is byte 5. Edits that
    // remove an entry take its comma along, so the text stays valid JSON and the talk check is
    // what refuses it. In the misspelt case "goodbye" is also missing, yet the unknown key is what
    // must be reported. Renaming "dialogues" to "talks" gives "missing", since an unknown key at
    // the top level is ignored, like "notes".
    const BrokenCase cases[] = {
        {"missing dialogue", R"(,
  "goodbye": ["Bye!"])",
         "", "dialogues.goodbye: missing"},
        {"dialogue not a list", R"("goodbye": ["Bye!"])", R"("goodbye": "Bye!")",
         R"(dialogues.goodbye: must be an array, found the string "Bye!")"},
        {"empty dialogue", R"("levelUp": ["The bar."])", R"("levelUp": [])",
         "dialogues.levelUp: must hold at least one line"},
        {"upgradeGym without the gold line", R"(["Upgrades cost gold.", "Tap the Income gym."])",
         R"(["Upgrades cost gold."])",
         "dialogues.upgradeGym: must hold at least 2 lines (the tutorial hands over the gold on line 1), found 1"},
        {"prestige without the button line", R"(["Max level.", "<pause=0.4>Tap Prestige."])", R"(["Max level."])",
         "dialogues.prestige: must hold at least 2 lines (the tutorial points at the prestige button on line 1), "
         "found 1"},
        {"unlockEggs without the mystery egg", R"(, "Mystery egg.")", "",
         "dialogues.unlockEggs: must hold at least 5 lines (the tutorial points at the three eggs on lines 1, 3 and "
         "4), found 4"},
        {"stray <", R"("Gyms.")", R"("Gyms <3")",
         R"(dialogues.explainGym[0]: stray "<" at byte 5: the tag is never closed with ">")"},
        {"stray >", R"("Battle!")", R"("Battle -> now!")",
         R"(dialogues.startBattle[0]: stray ">" at byte 8 (tags open with "<" and close with ">"))"},
        {"nested tag", R"("Tap to hit.")", R"("<b <i>>Tap</b> to hit.")",
         R"(dialogues.howToBattle[0]: "<" at byte 3 opens inside the tag begun at byte 0 (tags do not nest))"},
        {"empty tag", R"("Gym egg.")", R"("Gym <> egg.")", R"(dialogues.unlockEggs[1]: empty tag "<>")"},
        {"line of tags only", R"("Bye!")", R"("<pause=1> <emotion=happy>")", "dialogues.goodbye[0]: shows no text"},
        {"blank line", R"("Bye!")", R"("  ")", "dialogues.goodbye[0]: shows no text"},
        {"unknown emotion", "<emotion=happy>", "<emotion=angry>",
         R"(dialogues.earnFossils[0]: "<emotion=angry>": unknown emotion "angry" (expected one of happy, surprised, )"
         R"(wince))"},
        {"emotion in another spelling", "<emotion=happy>", "<emotion=Happy>",
         R"(dialogues.earnFossils[0]: "<emotion=Happy>": unknown emotion "Happy" (expected one of happy, surprised, )"
         R"(wince))"},
        {"speed 0", "<speed=18>", "<speed=0>",
         R"(dialogues.welcome[0]: "<speed=0>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "0")"},
        {"speed -1", "<speed=18>", "<speed=-1>",
         R"(dialogues.welcome[0]: "<speed=-1>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "-1")"},
        {"speed abc", "<speed=18>", "<speed=abc>",
         R"(dialogues.welcome[0]: "<speed=abc>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "abc")"},
        {"speed nan", "<speed=18>", "<speed=nan>",
         R"(dialogues.welcome[0]: "<speed=nan>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "nan")"},
        {"speed inf", "<speed=18>", "<speed=inf>",
         R"(dialogues.welcome[0]: "<speed=inf>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "inf")"},
        {"speed with a decimal comma", "<speed=18>", "<speed=1,5>",
         R"(dialogues.welcome[0]: "<speed=1,5>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "1,5")"},
        {"speed with a unit", "<speed=18>", "<speed=18cps>",
         R"(dialogues.welcome[0]: "<speed=18cps>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "18cps")"},
        {"speed without a value", "<speed=18>", "<speed=>",
         R"(dialogues.welcome[0]: "<speed=>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "")"},
        {"speed 1e-30", "<speed=18>", "<speed=1e-30>",
         R"(dialogues.welcome[0]: "<speed=1e-30>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "1e-30")"},
        {"speed 1e30", "<speed=18>", "<speed=1e30>",
         R"(dialogues.welcome[0]: "<speed=1e30>": the speed (characters per second) must be 0.5 to 1000, )"
         R"(found "1e30")"},
        {"pause 1e30", "<pause=0.4>", "<pause=1e30>",
         R"(dialogues.prestige[1]: "<pause=1e30>": the pause (seconds) must be 0 to 3600, found "1e30")"},
        {"pause -1", "<pause=0.4>", "<pause=-1>",
         R"(dialogues.prestige[1]: "<pause=-1>": the pause (seconds) must be 0 to 3600, found "-1")"},
        {"unknown action", "<action=sparkle>", "<action=dance>",
         R"(dialogues.useEnergy[0]: "<action=dance>": unknown action "dance" (expected one of shake, sparkle, rain))"},
        {"action without =", "<action=sparkle>", "<actionsparkle>",
         R"(dialogues.useEnergy[0]: "<actionsparkle>": an action is written "action=" and one of shake, sparkle, )"
         R"(rain)"},
        {"line not a string", R"("Bye!")", "42", "dialogues.goodbye[0]: must be a string, found 42"},
        {"line too long", R"("Bye!")", "\"" + std::string(201, 'a') + "\"",
         "dialogues.goodbye[0]: is 201 bytes long; a line holds at most 200"},
        {"unknown dialogue", R"("goodbye": ["Bye!"])", R"("goodbye": ["Bye!"], "farewel": ["Later!"])",
         "dialogues.farewel: unknown dialogue (expected one of welcome, explainGym, upgradeGym, levelUp, dinoMenu, "
         "startBattle, howToBattle, earnFossils, unlockEggs, useEnergy, prestige, goodbye)"},
        {"misspelt dialogue", R"("goodbye": ["Bye!"])", R"("goodbey": ["Bye!"])",
         "dialogues.goodbey: unknown dialogue (expected one of welcome, explainGym, upgradeGym, levelUp, dinoMenu, "
         "startBattle, howToBattle, earnFossils, unlockEggs, useEnergy, prestige, goodbye)"},
        {"bad guide colour", R"("#2a9d8f")", R"("teal")", R"(guide.color: must be a colour "#rrggbb", found "teal")"},
        {"guide colour missing", R"(, "color": "#2a9d8f")", "", "guide.color: missing"},
        {"blank guide name", R"("Tarvo")", R"(" ")", "guide.name: is empty"},
        {"guide name too long", R"("Tarvo")", "\"" + std::string(25, 'T') + "\"",
         "guide.name: must be 1 to 24 characters (it fits the name plate), found 25"},
        {"no dialogues", R"(,
 "dialogues": {)",
         R"(,
 "talks": {)",
         "dialogues: missing"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        std::optional<std::string> text = Edited(ValidText(), broken.from, broken.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text exactly once";
        auto parsed = ParseDialogueContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        // Full equality pins the file name, the place and the wording together, including the
        // limits and name lists the message quotes.
        EXPECT_EQ(std::get<ContentError>(parsed).message, std::string(kFileName) + ": " + broken.message);
    }
}

// The JSON reader refuses ill-formed UTF-8 before any line is looked at; the error still names the file and
// stays on one line.
TEST(DialogueContentParse, IllFormedTextIsRefusedWithOneLine) {
    const struct {
        const char* name;
        std::string from;
        std::string to;
    } kCases[] = {
        {"a byte that starts no character", R"("Bye!")", "\"By\xFF!\""},
        {"a lone surrogate", R"("Bye!")", R"("By\ud800!")"},
        {"a trailing comma", R"("Bye!"])", R"("Bye!",])"},
    };
    for (const auto& entry : kCases) {
        SCOPED_TRACE(entry.name);
        std::optional<std::string> text = Edited(ValidText(), entry.from, entry.to);
        ASSERT_TRUE(text);
        auto parsed = ParseDialogueContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        const std::string& message = std::get<ContentError>(parsed).message;
        // With position 0, rfind can match only at the start, so this is a prefix test. The line
        // is pinned to 14, but the column and the reader's wording are left open.
        EXPECT_EQ(message.rfind(std::string(kFileName) + ": line 14, column ", 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(DialogueContentLoad, AMissingFileIsNamed) {
    const std::filesystem::path missing = std::filesystem::path(TARVOKAN_ASSET_DIR) / "content" / "no-such-talk.json";
    auto loaded = LoadDialogueContent(missing);
    ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
    EXPECT_EQ(std::get<ContentError>(loaded).message.rfind(missing.string() + ": ", 0), 0u);
}

}  // namespace
}  // namespace tarvokan
