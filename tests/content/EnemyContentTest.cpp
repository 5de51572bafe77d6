/*
 * Tests the enemy records both as shipped, loaded with the rest of the game content, and as edited
 * JSON text handed straight to the parser. The error test reads the shipped file once, changes a
 * single value in a copy for several of its cases and compares the whole message. Those messages
 * carry the index of the entry, so they depend on the order of the records in enemies.json.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "content/EnemyContent.h"
#include "content/GameContent.h"

namespace tarvokan {
namespace {

std::string ShippedEnemiesText() {
    // A file that cannot be opened gives an empty string here, which the ASSERT in the error test
    // then reports.
    std::ifstream stream(std::string(TARVOKAN_ASSET_DIR) + "/content/enemies.json");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string ErrorOf(const std::string& text) {
    auto parsed = ParseEnemyContent(text, "enemies.json");
    // get_if gives null when the text parsed, so an empty result means accepted.
    if (const auto* error = std::get_if<ContentError>(&parsed)) return error->message;
    return "";
}

TEST(EnemyContentShipped, HoldsOneOpponentOfEveryKindReadyForBattle) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const EnemyContent& content = std::get<GameContent>(loaded).enemies;
    ASSERT_GE(content.enemies.size(), EnemyContent::kMinEnemies);
    std::set<DinoType> types;
    for (const DinoInfo& info : content.enemies) {
        types.insert(info.dinoType);
        EXPECT_GE(info.abilities.size(), 3u) << info.dinoName;
        for (const AbilityInfo& ability : info.abilities) EXPECT_FALSE(ability.abilityHitParticle.empty());
    }
    // The set drops repeats, so equal sizes mean that no kind appears twice.
    EXPECT_EQ(types.size(), content.enemies.size());
    // The first fight teaches tapping: no special before a level the starter reaches there.
    EXPECT_GT(content.enemies[0].abilities[0].unlockLevel, 1);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match only, which is why the attackDelay edit is expected at enemies[0].
    // Without a match the text comes back as it was.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The records are read as the roster's are: the same checks, reported under "enemies".
TEST(EnemyContentErrors, ReportTheEntryAndTheRule) {
    const std::string shipped = ShippedEnemiesText();
    ASSERT_NE(shipped.find("\"attackDelay\": 2.0"), std::string::npos);
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {R"({"enemies": []})", "enemies.json: enemies: must list at least 10 dinosaurs, found 0"},
        {"{}", "enemies.json: enemies: missing"},
        {Replaced(shipped, "\"attackDelay\": 2.0", "\"attackDelay\": 0"),
         "enemies.json: enemies[0].attackDelay: must be 0.05 to 3600, found 0"},
        {Replaced(shipped, "\"roarWaitTime\": 0.5", "\"roarWaitTime\": 1e30"),
         "enemies.json: enemies[0].animationSettings.roarWaitTime: must be 0 to 3600, found 1e+30"},
        {Replaced(shipped, "\"dinoType\": \"Parasaurolophus\"", "\"dinoType\": \"Stegosaurus\""),
         "enemies.json: enemies[1].dinoType: \"Stegosaurus\" is given twice (also enemies[0])"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected);
    // The unedited text must pass, which ties the errors above to their edits.
    EXPECT_EQ(ErrorOf(shipped), "");
}

}  // namespace
}  // namespace tarvokan
