/*
 * Checks that ad card text parses either into content or into one exact error message, and that
 * the shipped ads fit the shipped dinosaurs. The error test builds small JSON texts in which the
 * third card varies, parses them and compares the whole message. The shipped test loads the full
 * game content instead, because matching a card to the roster needs both sets of data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "content/AdContent.h"
#include "content/GameContent.h"

namespace tarvokan {
namespace {

// Flattens the parse result into one string: the error's message, or an empty string when the text
// was accepted. An expected "" below therefore means success.
std::string ErrorOf(const std::string& text) {
    auto parsed = ParseAdContent(text, "ads.json");
    if (const auto* error = std::get_if<ContentError>(&parsed)) return error->message;
    return "";
}

// Appends raw text as a third card after two valid ones, which meets the minimum of three and
// makes errors point at cards[2]. The text need not be an object: "7" exercises the type check.
std::string Cards(const std::string& third) {
    return R"({"cards": [{"title": "A", "tip": "One", "dinoType": "TRex"},
                         {"title": "B", "tip": "Two", "dinoType": "Iguanodon"}, )" +
           third + "]}";
}

TEST(AdContentShipped, RotatesSeveralCardsEachWithARosterDinosaur) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const GameContent& content = std::get<GameContent>(loaded);
    ASSERT_GE(content.ads.cards.size(), AdContent::kMinCards);
    for (const AdCardInfo& card : content.ads.cards) {
        const auto& roster = content.dinosaurs.dinosaurs;
        EXPECT_TRUE(std::any_of(roster.begin(), roster.end(), [&](const DinoInfo& info) {
            return info.dinoType == card.dinoType;
        })) << card.title;
    }
}

TEST(AdContentErrors, NameTheCardTheFieldAndTheRule) {
    // One past each limit, which gives the 25 and 101 characters quoted in the messages below.
    const std::string longTitle(AdContent::kMaxTitleCharacters + 1, 'x');
    const std::string longTip(AdContent::kMaxTipCharacters + 1, 'y');
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"{}", "ads.json: cards: missing"},
        {R"({"cards": {}})", "ads.json: cards: must be an array, found an object"},
        {R"({"cards": []})", "ads.json: cards: must list at least 3 cards to rotate through, found 0"},
        {Cards("7"), "ads.json: cards[2]: must be an object, found 7"},
        {Cards(R"({"tip": "Three", "dinoType": "TRex"})"), "ads.json: cards[2].title: missing"},
        {Cards(R"({"title": " ", "tip": "Three", "dinoType": "TRex"})"), "ads.json: cards[2].title: is empty"},
        {Cards(R"({"title": ")" + longTitle + R"(", "tip": "Three", "dinoType": "TRex"})"),
         "ads.json: cards[2].title: must be at most 24 characters to fit the card, found 25"},
        {Cards(R"({"title": "C", "tip": ")" + longTip + R"(", "dinoType": "TRex"})"),
         "ads.json: cards[2].tip: must be at most 100 characters to fit the card, found 101"},
        {Cards(R"({"title": "C", "tip": "Three", "dinoType": "Dodo"})"),
         "ads.json: cards[2].dinoType: unknown value \"Dodo\" (expected one of Brachiosaurus, Iguanodon, "
         "Parasaurolophus, Pachycephalosaurus, Pteranodon, Stegosaurus, TRex, Triceratops, Velociraptor, TRexTwo)"},
        {Cards(R"({"title": "C", "tip": "Three", "dinoType": "Stegosaurus"})"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected) << c.text;
    // Characters, not bytes: a title of 24 accented letters fits.
    std::string accented;
    // Each pass adds one two-byte UTF-8 letter, giving 24 characters in 48 bytes, so a limit
    // counted in bytes would refuse this title.
    for (std::size_t i = 0; i < AdContent::kMaxTitleCharacters; ++i) accented += "\xc3\xa9";
    EXPECT_EQ(ErrorOf(Cards(R"({"title": ")" + accented + R"(", "tip": "Three", "dinoType": "TRex"})")), "");
}

}  // namespace
}  // namespace tarvokan
