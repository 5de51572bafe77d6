/*
 * Checks the gym table, both as shipped and as the parser reads it. The shipped tests load the
 * whole content and feed the gyms to the progression rules, so they hold the balance the tutorial
 * relies on as well as the loading itself. The parser tests mostly change one spot of a small
 * valid text, and a refusal has to name the file and the place. The last tests cover missing
 * files, the names of shapes and the TARVOKAN_ASSETS variable, which a fixture saves and puts back
 * because it belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "content/GameContent.h"
#include "content/GymContent.h"
#include "content/ShapeNames.h"
#include "core/ProgressionFormula.h"
#include "core/SaveKeys.h"
#include "gyms/GymRules.h"
#include "ui/Shapes.h"

namespace tarvokan {
namespace {

// The type's value is the index, so this holds only while the enumerators run from 0 in step with
// the slots; the first shipped test checks each slot against its gymType.
const GymInfo& GymOf(const GymContent& content, GymType type) { return content.gyms[static_cast<std::size_t>(type)]; }

// Returns a value, and gtest's fatal ASSERT macros can be used only in functions returning void,
// so a load error is recorded with ADD_FAILURE instead.
GymContent LoadShipped() {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        ADD_FAILURE() << error->message;
        // The caller goes on with default content, so its own checks may fail too; the load error
        // recorded first is the cause.
        return {};
    }
    return std::get<GameContent>(loaded).gyms;
}

TEST(GymContentShipped, LoadsWithEveryGymInItsSlot) {
    const GymContent content = LoadShipped();
    for (const GymType type : kAllGymTypes) {
        EXPECT_EQ(GymOf(content, type).gymType, type) << GymTypeName(type);
        EXPECT_FALSE(content.explanations[static_cast<std::size_t>(type)].empty()) << GymTypeName(type);
    }
    EXPECT_EQ(content.maxGymTime, 5.0f);
    EXPECT_EQ(content.maxDoubleSpeedTime, 1.0f);
    EXPECT_EQ(GymOf(content, GymType::Income).gymColor, engine::Color::FromHex(0xffd166));
    EXPECT_EQ(GymOf(content, GymType::Health).gymColor, engine::Color::FromHex(0xe63946));
}

TEST(GymContentShipped, TheTutorialGoldPaysTheFirstIncomeUpgrade) {
    const GymContent content = LoadShipped();
    const GymInfo& income = GymOf(content, GymType::Income);
    // Level 0 asks for the price of the very first upgrade. The tutorial pays it with 3 gold,
    // which is the upper bound below.
    const double firstCost = GymGoldCostAt(income, 0);
    EXPECT_GE(firstCost, 1.0);
    EXPECT_LE(firstCost, 3.0);
}

TEST(GymContentShipped, TheOtherFirstUpgradesCostAFewFillsOfTheStartersFirstIncome) {
    const GymContent content = LoadShipped();
    // After the tutorial's Income upgrade the starter earns about the income gym's level-1 value per
    // fill. Every four upgrades raise the experience of a fill, so the tutorial's player must be able to
    // buy a dozen or more before the prestige lesson waits for level 10; a first upgrade of a single
    // fill's gold would leave nothing to wait for.
    const double goldPerFill = GymStatAt(GymOf(content, GymType::Income), 1);
    // With the shipped maxGymTime of 5 seconds this is 12 fills a minute. The upper bound below is
    // half of that, so a first upgrade costs more than 1 fill and at most 6, or 30 seconds of
    // filling.
    const double fillsPerMinute = std::floor(60.0 / content.maxGymTime);
    for (const GymType type : {GymType::Health, GymType::Attack, GymType::Special}) {
        const double cost = GymGoldCostAt(GymOf(content, type), 0);
        EXPECT_GT(cost, goldPerFill) << GymTypeName(type);
        EXPECT_LE(cost, goldPerFill * fillsPerMinute / 2.0) << GymTypeName(type);
    }
}

TEST(GymContentShipped, CostsOutgrowValuesAndFossilStepsFitBattleRewards) {
    const GymContent content = LoadShipped();
    constexpr double kFossilsPerEarlyWin = 8.0;
    for (const GymType type : kAllGymTypes) {
        const GymInfo& info = GymOf(content, type);
        // The parser does not ask for this: it accepts 0.65 for both scalings. The order of the
        // two is held here, for the shipped table.
        EXPECT_GT(info.goldScalingValue, info.statScalingValue) << GymTypeName(type);
        // Compared past the discounted levels, where the cost rule is the plain formula.
        EXPECT_GT(GymGoldCostAt(info, 14) / GymStatAt(info, 14),
                  GymGoldCostAt(info, 10) / GymStatAt(info, 10))
            << GymTypeName(type);
        // The battle lessons' first win opens one gym's next tier, so the tutorial's climb goes on.
        const double firstFossilStep = GymFossilCostAt(info, 3);
        // Zero would mean that level 3 asks for no fossils, though a baseGymFossilCost of 0 passes
        // the parser.
        EXPECT_GT(firstFossilStep, 0.0) << GymTypeName(type);
        EXPECT_LE(firstFossilStep, kFossilsPerEarlyWin) << GymTypeName(type);
    }
}

// Gyms out of type order, so the slots are shown to follow the type, not the position.
constexpr const char* kSmallValidJson = R"({
  "notes": "ignored by the loader",
  "maxGymTime": 4.5,
  "maxDoubleSpeedTime": 1.25,
  "gyms": [
    {"gymType": "Special", "gymSprite": "Star", "gymColor": "#9B5de5", "baseGymStat": 3, "statScalingValue": 0.45, "baseGymGoldCost": 6, "goldScalingValue": 0.65, "baseGymFossilCost": 2, "fossilScalingValue": 0.55, "explanation": "special text"},
    {"gymType": "Health", "gymSprite": "Circle", "gymColor": "#e63946", "baseGymStat": 10, "statScalingValue": 0.5, "baseGymGoldCost": 4, "goldScalingValue": 0.6, "baseGymFossilCost": 1, "fossilScalingValue": 0.4, "explanation": "health text", "extra": [1, 2]},
    {"gymType": "Income", "gymSprite": "Coin", "gymColor": "#ffd166", "baseGymStat": 1, "statScalingValue": 0.4, "baseGymGoldCost": 3, "goldScalingValue": 0.61, "baseGymFossilCost": 0, "fossilScalingValue": 0.5, "explanation": "income text"},
    {"gymType": "Attack", "gymSprite": "Gear", "gymColor": "#f4a261", "baseGymStat": 2, "statScalingValue": 0.42, "baseGymGoldCost": 5, "goldScalingValue": 0.62, "baseGymFossilCost": 3, "fossilScalingValue": 0.45, "explanation": "attack text"}
  ]
})";

constexpr const char* kFileName = "small.json";

TEST(GymContentParse, ReadsEveryFieldIntoTheSlotOfItsType) {
    auto parsed = ParseGymContent(kSmallValidJson, kFileName);
    ASSERT_TRUE(std::holds_alternative<GymContent>(parsed)) << std::get<ContentError>(parsed).message;
    const GymContent& content = std::get<GymContent>(parsed);
    EXPECT_EQ(content.maxGymTime, 4.5f);
    EXPECT_EQ(content.maxDoubleSpeedTime, 1.25f);

    // Special comes first in the text and its six numbers all differ, so neither a slot taken from
    // the position nor two swapped fields would pass.
    const GymInfo& special = GymOf(content, GymType::Special);
    EXPECT_EQ(special.gymType, GymType::Special);
    EXPECT_EQ(special.gymSprite, engine::Shape::Star);
    EXPECT_EQ(special.gymColor, engine::Color::FromHex(0x9b5de5));
    EXPECT_EQ(special.baseGymStat, 3);
    // The f suffix matters: 0.45 has no exact binary form, so the stored float would not equal the
    // double 0.45.
    EXPECT_EQ(special.statScalingValue, 0.45f);
    EXPECT_EQ(special.baseGymGoldCost, 6);
    EXPECT_EQ(special.goldScalingValue, 0.65f);
    EXPECT_EQ(special.baseGymFossilCost, 2);
    EXPECT_EQ(special.fossilScalingValue, 0.55f);

    EXPECT_EQ(GymOf(content, GymType::Attack).gymSprite, engine::Shape::Gear);
    EXPECT_EQ(GymOf(content, GymType::Attack).baseGymFossilCost, 3);
    EXPECT_EQ(GymOf(content, GymType::Health).baseGymStat, 10);
    EXPECT_EQ(GymOf(content, GymType::Income).baseGymFossilCost, 0);
    EXPECT_EQ(content.explanations[static_cast<std::size_t>(GymType::Health)], "health text");
    EXPECT_EQ(content.explanations[static_cast<std::size_t>(GymType::Income)], "income text");
}

// Replaces the one occurrence of `from`; a test text that does not contain it exactly once is a broken test.
std::optional<std::string> Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Demanding a single hit is why some edits carry a trailing comma: "fossilScalingValue": 0.4
    // would also match the 0.45 of the Attack gym, while 0.4 with its comma fits Health alone.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return std::nullopt;
    text.replace(at, from.size(), to);
    return text;
}

// The field is the place the error must give, which for a syntax error is a line and column
// instead of a field name. What follows it is free, so the parser's wording can change without
// touching these cases.
struct BrokenCase {
    const char* name;
    std::string from;
    std::string to;
    // The message must begin "small.json: <this>: ".
    std::string field;
};

TEST(GymContentParse, EachBrokenTextNamesTheFileAndTheField) {
    // The whole Income entry with its trailing comma. Cutting it leaves a valid array of three
    // gyms, and putting "7," in its place leaves four entries of which the third is no object.
    const std::string incomeEntry =
        R"({"gymType": "Income", "gymSprite": "Coin", "gymColor": "#ffd166", "baseGymStat": 1, "statScalingValue": 0.4, "baseGymGoldCost": 3, "goldScalingValue": 0.61, "baseGymFossilCost": 0, "fossilScalingValue": 0.5, "explanation": "income text"},)";
    // The index is the position in the text, not the type: 0 Special, 1 Health, 2 Income, 3
    // Attack. A duplicate is reported at the second of the pair, so Attack renamed to Health fails
    // at gyms[3]. Three billion is past a 32-bit int and 1e300 past a float, though both are
    // proper JSON numbers. Dropping the comma after maxGymTime is noticed only on the next line,
    // at the end of the key "maxDoubleSpeedTime": two spaces and 20 characters with its quotes
    // make column 22.
    const BrokenCase cases[] = {
        {"missing field", R"("baseGymStat": 2, )", "", "gyms[3].baseGymStat"},
        {"string for a float", R"("goldScalingValue": 0.62)", R"("goldScalingValue": "0.62")",
         "gyms[3].goldScalingValue"},
        {"float for an int", R"("baseGymGoldCost": 6,)", R"("baseGymGoldCost": 1.5,)", "gyms[0].baseGymGoldCost"},
        {"string for an int", R"("baseGymStat": 10,)", R"("baseGymStat": "10",)", "gyms[1].baseGymStat"},
        {"int out of range", R"("baseGymStat": 10,)", R"("baseGymStat": 3000000000,)", "gyms[1].baseGymStat"},
        {"float out of float range", R"("maxGymTime": 4.5)", R"("maxGymTime": 1e300)", "maxGymTime"},
        {"unknown gym type", R"("gymType": "Attack")", R"("gymType": "Speed")", "gyms[3].gymType"},
        {"duplicate gym type", R"("gymType": "Attack")", R"("gymType": "Health")", "gyms[3].gymType"},
        {"three gyms", incomeEntry, "", "gyms"},
        {"gyms not an array", R"("gyms": [)", R"("gyms": "none", "renamed": [)", "gyms"},
        {"gym not an object", incomeEntry, "7,", "gyms[2]"},
        {"bad colour", R"("gymColor": "#e63946")", R"("gymColor": "#e6394")", "gyms[1].gymColor"},
        {"colour not hex", R"("gymColor": "#e63946")", R"("gymColor": "#e6394g")", "gyms[1].gymColor"},
        {"bad sprite name", R"("gymSprite": "Circle")", R"("gymSprite": "Heart")", "gyms[1].gymSprite"},
        {"Income base gold 4", R"("baseGymGoldCost": 3,)", R"("baseGymGoldCost": 4,)", "gyms[2].baseGymGoldCost"},
        {"base gold 0", R"("baseGymGoldCost": 5,)", R"("baseGymGoldCost": 0,)", "gyms[3].baseGymGoldCost"},
        {"Health base stat 0", R"("baseGymStat": 10,)", R"("baseGymStat": 0,)", "gyms[1].baseGymStat"},
        {"negative fossil base", R"("baseGymFossilCost": 3,)", R"("baseGymFossilCost": -1,)",
         "gyms[3].baseGymFossilCost"},
        {"negative scaling", R"("statScalingValue": 0.42)", R"("statScalingValue": -0.42)", "gyms[3].statScalingValue"},
        {"maxGymTime 0", R"("maxGymTime": 4.5)", R"("maxGymTime": 0)", "maxGymTime"},
        {"maxDoubleSpeedTime missing", R"("maxDoubleSpeedTime": 1.25,)", "", "maxDoubleSpeedTime"},
        {"empty explanation", R"("explanation": "attack text")", R"("explanation": "  ")", "gyms[3].explanation"},
        {"syntax error", R"("maxGymTime": 4.5,)", R"("maxGymTime": 4.5)", "line 4, column 22"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        std::optional<std::string> text = Edited(kSmallValidJson, broken.from, broken.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text exactly once";
        auto parsed = ParseGymContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        const std::string& message = std::get<ContentError>(parsed).message;
        const std::string expectedStart = std::string(kFileName) + ": " + broken.field + ": ";
        EXPECT_EQ(message.rfind(expectedStart, 0), 0u) << message;
        EXPECT_GT(message.size(), expectedStart.size()) << "says nothing about what is wrong: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Values that parse as numbers but would break the game: each names the file, the field and its range.
TEST(GymContentParse, AnAbsurdNumberNamesItsFieldAndRange) {
    // Here the full text after the file name is pinned, range and found value included, unlike the
    // place-only cases above.
    struct Case {
        std::string from;
        std::string to;
        std::string message;
    };
    // Some values lie one step outside, such as 5001 for a limit of 5000; others would not fit a
    // 32-bit int, such as 9000000000, and still have to be answered with the range.
    const Case cases[] = {
        {R"("maxGymTime": 4.5)", R"("maxGymTime": 1e-30)", "maxGymTime: must be 0.05 to 3600, found 1e-30"},
        {R"("maxGymTime": 4.5)", R"("maxGymTime": 86400)", "maxGymTime: must be 0.05 to 3600, found 86400"},
        {R"("maxDoubleSpeedTime": 1.25)", R"("maxDoubleSpeedTime": 1e-30)",
         "maxDoubleSpeedTime: must be 0.05 to 3600, found 1e-30"},
        {R"("statScalingValue": 0.45)", R"("statScalingValue": 1e30)",
         "gyms[0].statScalingValue: must be 0 to 0.65, found 1e+30"},
        {R"("goldScalingValue": 0.62)", R"("goldScalingValue": 0.7)",
         "gyms[3].goldScalingValue: must be 0 to 0.65, found 0.7"},
        {R"("fossilScalingValue": 0.4,)", R"("fossilScalingValue": 2147483648,)",
         "gyms[1].fossilScalingValue: must be 0 to 0.65, found 2147483648"},
        {R"("baseGymStat": 10,)", R"("baseGymStat": 2147483647,)",
         "gyms[1].baseGymStat: must be 1 to 5000, found 2147483647"},
        {R"("baseGymGoldCost": 6,)", R"("baseGymGoldCost": 5001,)",
         "gyms[0].baseGymGoldCost: must be 1 to 5000, found 5001"},
        {R"("baseGymFossilCost": 3,)", R"("baseGymFossilCost": 9000000000,)",
         "gyms[3].baseGymFossilCost: must be 0 to 5000, found 9000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::optional<std::string> text = Edited(kSmallValidJson, c.from, c.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text exactly once";
        auto parsed = ParseGymContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        EXPECT_EQ(std::get<ContentError>(parsed).message, std::string(kFileName) + ": " + c.message);
    }
}

// The top of every range is a gym the game can run to its last level: values and costs stay finite
// and inside the stash there.
TEST(GymContentParse, TheTopOfEveryRangeKeepsTheLastGymLevelFinite) {
    // Every base and scaling at the top, but the Income gym's gold: the tutorial pays it with 3.
    const auto entry = [](const char* type, const char* baseGold) {
        // The base gold is a parameter because the Income gym has its own cap: the broken texts
        // above have 4 refused for it, while the other gyms may go to 5000.
        return std::string(R"({"gymType": ")") + type + R"(", "gymSprite": "Star", "gymColor": "#123456", )" +
               R"("baseGymStat": 5000, "statScalingValue": 0.65, "baseGymGoldCost": )" + baseGold +
               R"(, "goldScalingValue": 0.65, "baseGymFossilCost": 5000, "fossilScalingValue": 0.65, "explanation": "x"})";
    };
    const std::string gyms = entry("Health", "5000") + ", " + entry("Attack", "5000") + ", " +
                             entry("Special", "5000") + ", " + entry("Income", "3");
    const std::string text = R"({"maxGymTime": 3600, "maxDoubleSpeedTime": 0.05, "gyms": [)" + gyms + "]}";
    auto parsed = ParseGymContent(text, kFileName);
    ASSERT_TRUE(std::holds_alternative<GymContent>(parsed)) << std::get<ContentError>(parsed).message;
    for (const GymInfo& info : std::get<GymContent>(parsed).gyms) {
        SCOPED_TRACE(GymTypeName(info.gymType));
        // The last level a gym reaches, and the last one whose upgrade asks for fossils.
        for (const int level : {kMaxGymLevel, kMaxGymLevel - 2}) {
            // Calls the formula directly with the fossil base and scaling, so a fossil cost is
            // worked out for both levels, not just for the one whose upgrade asks for fossils.
            const double fossils =
                ScaledValue(level, 1, kGymTier, info.fossilScalingValue, info.baseGymFossilCost);
            for (const double value : {GymStatAt(info, level), GymGoldCostAt(info, level), fossils}) {
                // Infinity and NaN would fail the comparison below as well; this check tells an
                // overflow apart from a value that is merely too large.
                EXPECT_TRUE(std::isfinite(value)) << level;
                EXPECT_LE(value, kMaxStash) << level;
            }
        }
    }
}

TEST(GymContentParse, TextsThatAreNoContentObjectAreRejected) {
    // Valid JSON of the wrong kind, a text that ends before any value, and an object whose times
    // are given so that only the gyms are lacking.
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2]", "small.json: (top level): "},
        {"", "small.json: line 1, column 1: "},
        {"{\"maxGymTime\": 5, \"maxDoubleSpeedTime\": 1}", "small.json: gyms: missing"},
    };
    for (const auto& [text, expectedStart] : cases) {
        auto parsed = ParseGymContent(text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << text;
        EXPECT_EQ(std::get<ContentError>(parsed).message.rfind(expectedStart, 0), 0u)
            << std::get<ContentError>(parsed).message;
    }
}

TEST(GymContentLoad, AMissingFileIsNamed) {
    const std::filesystem::path missing = std::filesystem::path(TARVOKAN_ASSET_DIR) / "content" / "no-such-gyms.json";
    auto loaded = LoadGymContent(missing);
    ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
    EXPECT_EQ(std::get<ContentError>(loaded).message.rfind(missing.string() + ": ", 0), 0u)
        << std::get<ContentError>(loaded).message;

    // With the whole directory absent, the error must mention gyms.json. Its place in the message
    // is not pinned, so a search is used instead of a prefix.
    auto game = LoadGameContent(std::filesystem::path(TARVOKAN_ASSET_DIR) / "no-such-directory");
    ASSERT_TRUE(std::holds_alternative<ContentError>(game));
    EXPECT_NE(std::get<ContentError>(game).message.find("gyms.json"), std::string::npos);
}

// Restores the variable whatever the test does with it.
class GymContentAssetsVariable : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, since the pointer from getenv may no longer be valid after
        // setenv changes the variable.
        if (const char* value = std::getenv("TARVOKAN_ASSETS")) saved_ = value;
    }
    void TearDown() override {
        // A variable that was unset is removed again rather than set to an empty string, as those
        // are two different states of the environment. gtest runs TearDown after a failed
        // assertion too.
        if (saved_) {
            setenv("TARVOKAN_ASSETS", saved_->c_str(), 1);
        } else {
            unsetenv("TARVOKAN_ASSETS");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(GymContentAssetsVariable, OverridesTheBuiltInAssetDirectoryWhenNotEmpty) {
    setenv("TARVOKAN_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(DefaultAssetDirectory(), std::filesystem::path("/somewhere/else"));
    // The last argument of 1 makes setenv overwrite; with 0 the earlier value would stay and this
    // check would still see /somewhere/else.
    setenv("TARVOKAN_ASSETS", "", 1);
    EXPECT_EQ(DefaultAssetDirectory(), std::filesystem::path(TARVOKAN_ASSET_DIR));
    unsetenv("TARVOKAN_ASSETS");
    EXPECT_EQ(DefaultAssetDirectory(), std::filesystem::path(TARVOKAN_ASSET_DIR));
}

TEST(GymContentShapeNames, EveryShapeRoundTripsAndUnknownNamesAreRejected) {
    using engine::Shape;
    for (const Shape shape : {Shape::Rectangle, Shape::RoundedRectangle, Shape::Circle, Shape::Ring, shapes::kCoin,
                              shapes::kFossil, Shape::Gear, shapes::kEgg, Shape::Star}) {
        // An unknown name gives an empty optional, which equals no shape, so a name missing from
        // the reverse lookup fails here.
        EXPECT_EQ(ShapeFromName(ShapeName(shape)), shape) << ShapeName(shape);
    }
    // Differs from "Circle" only in its capital: names are case-sensitive.
    EXPECT_EQ(ShapeFromName("circle"), std::nullopt);
    EXPECT_EQ(ShapeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace tarvokan
