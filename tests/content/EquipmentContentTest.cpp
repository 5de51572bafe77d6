/*
 * Tests how the gym parser reads the optional "equipment" and "dinoEquipment" tables. A helper
 * builds a valid gym file in memory and splices the tables in at its end, so the same text serves
 * as the accepted case and as the base for the broken ones. Each broken case makes one textual
 * edit and expects an error that begins with the file name and the path of the field.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "content/GymContent.h"
#include "gyms/GymInteractable.h"

namespace tarvokan {
namespace {

constexpr const char* kFileName = "gyms.json";

// Only the equipment tables are under test: one small valid gym list carries them.
std::string WithEquipment(const std::string& tables) {
    std::string gyms;
    for (const char* type : {"Health", "Attack", "Special", "Income"}) {
        if (!gyms.empty()) gyms += ", ";
        gyms += std::string(R"({"gymType": ")") + type +
                R"(", "gymSprite": "Star", "gymColor": "#123456", "baseGymStat": 2, "statScalingValue": 0.4, )" +
                R"("baseGymGoldCost": 3, "goldScalingValue": 0.6, "baseGymFossilCost": 1, "fossilScalingValue": 0.4, "explanation": "x"})";
    }
    return R"({"maxGymTime": 5, "maxDoubleSpeedTime": 1, "gyms": [)" + gyms + "]" + tables + "}";
}

// Row order matters: the expected paths count from 0, so dumbbell is equipment[1], crystal is
// equipment[2] and mineCart is equipment[3]. The rows cover two flags together, the single name
// "everything" and an empty list.
constexpr const char* kTables = R"(, "equipment": [
  {"name": "punchingBag", "interactTypes": ["objectAnimation", "particle"], "dinoAnimTriggerName": "", "itemToSpawn": ""},
  {"name": "dumbbell", "interactTypes": ["dinoAnimation", "spawnItemForDino"], "dinoAnimTriggerName": "lift", "itemToSpawn": "Dumbbell"},
  {"name": "crystal", "interactTypes": ["everything"], "dinoAnimTriggerName": "", "itemToSpawn": ""},
  {"name": "mineCart", "interactTypes": [], "dinoAnimTriggerName": "push", "itemToSpawn": ""}
], "dinoEquipment": {"Iguanodon": "dumbbell", "TRexTwo": "punchingBag"})";

TEST(EquipmentContent, ReadsTheFlagsByNameAndWhoUsesWhat) {
    auto parsed = ParseGymContent(WithEquipment(kTables), kFileName);
    ASSERT_TRUE(std::holds_alternative<GymContent>(parsed)) << std::get<ContentError>(parsed).message;
    const GymContent& content = std::get<GymContent>(parsed);
    ASSERT_NE(content.FindEquipment("punchingBag"), nullptr);
    // The names in the list are combined with a bitwise OR into one value.
    EXPECT_EQ(content.FindEquipment("punchingBag")->interactTypes,
              GymInteractable::InteractType::objectAnimation | GymInteractable::InteractType::particle);
    EXPECT_EQ(content.FindEquipment("dumbbell")->itemToSpawn, "Dumbbell");
    EXPECT_EQ(content.FindEquipment("crystal")->interactTypes, GymInteractable::InteractType::everything);
    // An empty list is accepted and means no flag at all.
    EXPECT_EQ(content.FindEquipment("mineCart")->interactTypes, 0u);
    ASSERT_EQ(content.dinoEquipment.size(), 2u);

    // Without the tables the room's equipment is simply unused.
    auto bare = ParseGymContent(WithEquipment(""), kFileName);
    ASSERT_TRUE(std::holds_alternative<GymContent>(bare));
    EXPECT_TRUE(std::get<GymContent>(bare).equipment.empty());
}

TEST(EquipmentContent, EachBrokenEntryNamesTheFileAndTheField) {
    struct Case {
        std::string from;
        std::string to;
        std::string field;
    };
    // A repeated name is reported at the later entry: crystal renamed to dumbbell fails at
    // equipment[2], not at equipment[1] where the name first stands. The same holds for mineCart
    // renamed to punchingBag, reported at equipment[3].
    const Case cases[] = {
        {R"(["everything"])", R"(["glitter"])", "equipment[2].interactTypes[0]"},
        {R"(["everything"])", R"([4])", "equipment[2].interactTypes[0]"},
        {R"("name": "crystal")", R"("name": "rowingMachine")", "equipment[2].name"},
        {R"("name": "crystal")", R"("name": "dumbbell")", "equipment[2].name"},
        {R"("itemToSpawn": "Dumbbell")", R"("itemToSpawn": "Kettlebell")", "equipment[1].itemToSpawn"},
        {R"("dinoAnimTriggerName": "push", )", "", "equipment[3].dinoAnimTriggerName"},
        {R"("Iguanodon": "dumbbell")", R"("Dodo": "dumbbell")", "dinoEquipment.Dodo"},
        {R"("Iguanodon": "dumbbell")", R"("Iguanodon": "treadmill")", "dinoEquipment.Iguanodon"},
        {R"("Iguanodon": "dumbbell")", R"("Iguanodon": 3)", "dinoEquipment.Iguanodon"},
        {R"({"name": "mineCart", "interactTypes": [], "dinoAnimTriggerName": "push", "itemToSpawn": ""})",
         R"({"name": "punchingBag", "interactTypes": [], "dinoAnimTriggerName": "", "itemToSpawn": ""})",
         "equipment[3].name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = WithEquipment(kTables);
        const std::size_t at = text.find(c.from);
        // Stops on an edit that no longer matches kTables; replace would throw when given npos as
        // its position.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        auto parsed = ParseGymContent(text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        const std::string& message = std::get<ContentError>(parsed).message;
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with this text.
        EXPECT_EQ(message.rfind(std::string(kFileName) + ": " + c.field + ": ", 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // A piece left out of the list is named.
    std::string text = WithEquipment(kTables);
    // The comma and line break before the row belong to the match, so removing it leaves a
    // well-formed array of three. The text must equal the end of kTables character for character.
    const std::string cart =
        R"(,
  {"name": "mineCart", "interactTypes": [], "dinoAnimTriggerName": "push", "itemToSpawn": ""})";
    text.erase(text.find(cart), cart.size());
    auto parsed = ParseGymContent(text, kFileName);
    ASSERT_TRUE(std::holds_alternative<ContentError>(parsed));
    EXPECT_EQ(std::get<ContentError>(parsed).message, std::string(kFileName) + ": equipment: is missing \"mineCart\"");
}

}  // namespace
}  // namespace tarvokan
