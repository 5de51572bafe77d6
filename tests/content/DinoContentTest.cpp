/*
 * Checks the dinosaur content parser against the shipped assets and against a ten-entry text
 * generated here. Kind rows feed Entry, which calls Ability three times, and SmallValidJson joins
 * the results with the shared egg, mood and colour data. The tests then parse that text as it is,
 * or after one edit by Edited or EditedAfter, and check the values read or the field named in the
 * error. Row order in the table runs through everything: it sets the indices in error paths and
 * also generates some of the values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>

#include "content/DinoContent.h"
#include "content/GameContent.h"

namespace tarvokan {
namespace {

// Passed to the parser along with in-memory text, and expected back at the start of its errors.
constexpr const char* kFileName = "small.json";

TEST(DinoContentShipped, HoldsTheTenKindsWithTheStartAndTheTutorialInMind) {
    auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
    ASSERT_TRUE(std::holds_alternative<GameContent>(loaded)) << std::get<ContentError>(loaded).message;
    const DinoContent& content = std::get<GameContent>(loaded).dinosaurs;
    // Stops the test on a short roster, before element 0 is read below.
    ASSERT_EQ(content.dinosaurs.size(), 10u);
    // Sets drop duplicates, so comparing their sizes with the roster shows whether any value
    // repeats.
    std::set<DinoType> types;
    std::set<DinoFeature> features;
    for (const DinoInfo& info : content.dinosaurs) {
        types.insert(info.dinoType);
        features.insert(info.figure.feature);
        EXPECT_GE(info.unlockValue, 1) << info.dinoName;
        EXPECT_GE(info.figure.parts.size(), 6u) << info.dinoName;
    }
    EXPECT_EQ(types.size(), 10u);
    // Every kind can be told apart; the two tyrants share a jaw but not their colours.
    EXPECT_GE(features.size(), 9u);
    // The first dinosaur's first ability must be usable from level 0; the parser enforces the same
    // rule, as the "starter special locked" case shows.
    EXPECT_EQ(content.dinosaurs[0].abilities[0].unlockLevel, 0);
    // A new game opens the starter's egg, and the tutorial starts when it hatches.
    EXPECT_FALSE(content.startup.isSkippingEgg);
    EXPECT_FALSE(content.startup.skipTutorial);
    EXPECT_FALSE(content.startup.allowEggCheat);
    EXPECT_FALSE(content.moods.empty());
}

// The values that differ between generated entries. Enumerations are kept as the text written to
// the JSON, so the parser's own conversion is what gets tested.
struct Kind {
    const char* type;
    const char* name;
    int rarity;
    const char* unlockType;
    int unlockValue;
};

// A row's position is its index in paths such as dinosaurs[8] for "TRex", so reordering rows
// breaks the expected messages. Among rows 1 to 3 just "Parasaurolophus" unlocks by play time, so
// changing that one value is enough to break the rule that they include such an egg. Row 0 needs a
// rarity low enough for a starter.
constexpr Kind kKinds[] = {
    {"Iguanodon", "Iguanodon", 0, "GymLevel", 1},
    {"Pteranodon", "Pteranodon", 0, "GymLevel", 2},
    {"Triceratops", "Triceratops", 1, "BattlesWon", 3},
    {"Parasaurolophus", "Parasaurolophus", 1, "PlayTime", 30},
    {"Stegosaurus", "Stegosaurus", 1, "GymLevel", 5},
    {"Velociraptor", "Velociraptor", 2, "BattlesWon", 10},
    {"Pachycephalosaurus", "Pachycephalosaurus", 2, "PlayTime", 120},
    {"Brachiosaurus", "Brachiosaurus", 2, "GymLevel", 10},
    {"TRex", "Tyrannosaurus Rex", 3, "BattlesWon", 25},
    {"TRexTwo", "Ember Rex", 3, "PlayTime", 480},
};

// Each ability names its kind and slot, so that every edit below matches exactly once.
std::string Ability(const std::string& type, int slot) {
    // Slots count from 1 while error paths count from 0, so "TRex-hit-3" belongs to abilities[2].
    // Slots 1, 2 and 3 get energy 10, 20 and 30, and unlock levels 0, 3 and 6. These differences
    // let a test pick out one ability by its number.
    return R"({"abilityHitParticle": ")" + type + "-hit-" + std::to_string(slot) + R"(", "energyRequired": )" +
           std::to_string(10 * slot) + R"(, "unlockLevel": )" + std::to_string(3 * (slot - 1)) +
           R"(, "sprite": "Star", "scalingValue": 1.5, "backgroundColor": "#112233", "borderColor": "#445566", "abilityUseParticle": "", "abilitySoundName": "s"})";
}

// Builds one roster entry whose index is woven into two values to make them unique: the attack
// delay is 1.index and the head colour is the digit six times. Index 8 gives 1.8 and "#888888".
// The index must stay within 0 to 9, because the character after '9' is not a hexadecimal digit.
// The other figure and animation values are the same in each entry.
std::string Entry(const Kind& kind, std::size_t index) {
    // A std::string is needed here because two string literals or char pointers cannot be joined
    // with +.
    const std::string type = kind.type;
    return R"({"objectName": ")" + type + R"(", "dinoType": ")" + type + R"(", "dinoName": ")" + kind.name +
           R"(", "dinoRarity": )" + std::to_string(kind.rarity) + R"(, "unlockType": ")" + kind.unlockType +
           R"(", "unlockValue": )" + std::to_string(kind.unlockValue) + R"(, "attackDelay": 1.)" +
           std::to_string(index) + R"(, "abilities": [)" + Ability(type, 1) + ", " + Ability(type, 2) + ", " +
           Ability(type, 3) + R"(],
 "dinoSprite": {"primary": "#7fb069", "secondary": "#c5dca0"},
 "baseStatScaling": {"healthScaling": 1, "attackScaling": 1, "specialScaling": 1, "incomeScaling": 1},
 "animationSettings": {"eggHatchScale": 1, "roarWaitTime": 0.5, "dinoEggMaterial": "#ffffff"},
 "posOffset": [0, 0, 0], "rotOffset": [0, 90, 0], "battleScale": 1, "basicAttackParticle": "Hit", "basicAttackSoundGroup": "",
 "eggSprite": {"shell": "#eeeeee", "spots": "#333333"},
 "figure": {"feature": "BigJaw", "worldLength": 1.5, "outlineColor": "#000000", "parts": [
   {"kind": "Body", "shape": "Ellipse", "offset": [0, 0.6], "size": [1, 0.5], "rotationDegrees": 0, "color": "#7fb069"},
   {"kind": "Head", "shape": "Ellipse", "offset": [0.6, 0.9], "size": [0.3, 0.2], "rotationDegrees": 0, "color": "#)" +
           std::string(6, static_cast<char>('0' + index)) + R"("}]}})";
}

// Assembles the complete valid text. The first line holds the notes and the startup switches, and
// its exact spacing decides the column expected for the syntax error. The egg data has the minimum
// the tests rely on, such as three crack visuals and two colours for each rarity, so removing a
// single item already breaks a rule.
std::string SmallValidJson() {
    std::string text = R"({"notes": "ignored", "startup": {"isSkippingEgg": false, "skipTutorial": false, "allowEggCheat": true},
"rarityColours": [{"background": "#6b8f71", "glow": "#8fb596"}, {"background": "#3a86ff", "glow": "#6fa6ff"}, {"background": "#8338ec", "glow": "#a56ef2"}, {"background": "#ffbe0b", "glow": "#ffd257"}],
"moods": ["Happy.", "Sleepy."],
"egg": {"eggHealthMax": 10, "glowIntensityMax": 23, "glowIntensityMin": 4, "shakeMultiplier": 6,
 "rarityColours": [{"colours": ["#c9f2cf", "#6b8f71"]}, {"colours": ["#a9cbff", "#3a86ff"]}, {"colours": ["#d2b3ff", "#8338ec"]}, {"colours": ["#ffe48a", "#ffbe0b"]}],
 "crackObjects": [[[0.4, -0.1], [0.2, 0.0]], [[-0.4, 0.1], [-0.2, 0.2], [-0.25, 0.3]], [[0.0, -0.45], [0.05, -0.2]]]},
"dinosaurs": [
)";
    // The separator goes before each entry but the first. This lets a test remove the last entry
    // together with its comma and still have well-formed JSON.
    for (std::size_t i = 0; i < std::size(kKinds); ++i) text += (i == 0 ? "" : ",\n") + Entry(kKinds[i], i);
    return text + "]}";
}

// Makes one replacement, or returns nullopt unless the fragment occurs exactly once. Many fields
// repeat across the ten entries, so a fragment must include something particular to its entry,
// such as the name.
std::optional<std::string> Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return std::nullopt;
    text.replace(at, from.size(), to);
    return text;
}

TEST(DinoContentParse, ReadsTheRecordsInRosterOrder) {
    auto parsed = ParseDinoContent(SmallValidJson(), kFileName);
    ASSERT_TRUE(std::holds_alternative<DinoContent>(parsed)) << std::get<ContentError>(parsed).message;
    const DinoContent& content = std::get<DinoContent>(parsed);
    ASSERT_EQ(content.dinosaurs.size(), 10u);
    // Index 8 is the "TRex" row, so the expected values follow from the generators: attack delay
    // 1.8, head colour 0x888888, and 30 energy for its third ability.
    const DinoInfo& rex = content.dinosaurs[8];
    EXPECT_EQ(rex.dinoType, DinoType::TRex);
    EXPECT_EQ(rex.dinoName, "Tyrannosaurus Rex");
    EXPECT_EQ(rex.dinoRarity, 3);
    EXPECT_EQ(rex.unlockType, UnlockType::BattlesWon);
    EXPECT_EQ(rex.unlockValue, 25);
    // Compared with a small tolerance because 1.8 has no exact binary form. The rotation of 90
    // further down is exact and can use plain equality.
    EXPECT_FLOAT_EQ(rex.attackDelay, 1.8f);
    ASSERT_EQ(rex.abilities.size(), 3u);
    EXPECT_EQ(rex.abilities[2].abilityHitParticle, "TRex-hit-3");
    EXPECT_FLOAT_EQ(rex.abilities[2].energyRequired, 30.0f);
    EXPECT_EQ(rex.abilities[1].unlockLevel, 3);
    EXPECT_EQ(rex.rotOffset.y, 90.0f);
    ASSERT_EQ(rex.figure.parts.size(), 2u);
    EXPECT_EQ(rex.figure.parts[1].kind, FigurePartKind::Head);
    EXPECT_EQ(rex.figure.parts[1].color, engine::Color::FromHex(0x888888));
    EXPECT_EQ(rex.figure.parts[0].size, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(content.moods.size(), 2u);
    EXPECT_EQ(content.rarityColours[2].background, engine::Color::FromHex(0x8338ec));
    // The valid text turns this switch on and the other two off, so a parser that mixed up the
    // switches would be noticed.
    EXPECT_TRUE(content.startup.allowEggCheat);
    EXPECT_FALSE(content.startup.skipTutorial);
    EXPECT_FLOAT_EQ(content.egg.eggHealthMax, 10.0f);
    EXPECT_EQ(content.egg.rarityColours[3].colours[1], engine::Color::FromHex(0xffbe0b));
    ASSERT_EQ(content.egg.crackObjects[1].points.size(), 3u);
    EXPECT_EQ(content.egg.crackObjects[1].points[2], glm::vec2(-0.25f, 0.3f));
}

// One edit and the path of the field that must be blamed. The reason that follows the path is not
// stored, so these cases do not fix its wording.
struct BrokenCase {
    const char* name;
    std::string from;
    std::string to;
    std::string field;
};

TEST(DinoContentParse, EachBrokenTextNamesTheFileAndTheField) {
    // Generated by the same function as the full text and with the same separator, so it matches
    // the end of the roster exactly, and removing it leaves nine entries in valid JSON.
    const std::string lastEntry = ",\n" + Entry(kKinds[9], 9);
    // Fragments are widened until they are unique. A rarity of 3 occurs in two entries, so the
    // name before it is included; "#999999" occurs in entry 9 alone and can stand by itself.
    // "#000000" is both the head colour of entry 0 and the outline colour of all ten, so that case
    // spells out the whole head part. Some cases break a relation rather than a range: a minimum
    // glow of 30 is refused because the maximum is 23, and skipping the egg is refused because the
    // tutorial is still on.
    const BrokenCase cases[] = {
        {"nine dinosaurs", lastEntry, "", "dinosaurs"},
        {"duplicate type", R"("dinoType": "TRexTwo")", R"("dinoType": "TRex")", "dinosaurs[9].dinoType"},
        {"unknown type", R"("dinoType": "Stegosaurus")", R"("dinoType": "Ankylosaurus")", "dinosaurs[4].dinoType"},
        {"object not named after its type", R"("objectName": "Stegosaurus")", R"("objectName": "Stego")",
         "dinosaurs[4].objectName"},
        {"misspelt activity name", R"("dinoName": "Tyrannosaurus Rex")", R"("dinoName": "T. Rex")",
         "dinosaurs[8].dinoName"},
        {"empty name", R"("dinoName": "Ember Rex")", R"("dinoName": " ")", "dinosaurs[9].dinoName"},
        {"rarity 4", R"("dinoName": "Ember Rex", "dinoRarity": 3)", R"("dinoName": "Ember Rex", "dinoRarity": 4)",
         "dinosaurs[9].dinoRarity"},
        {"negative rarity", R"("dinoName": "Velociraptor", "dinoRarity": 2)",
         R"("dinoName": "Velociraptor", "dinoRarity": -1)", "dinosaurs[5].dinoRarity"},
        {"attack delay 0", R"("attackDelay": 1.3)", R"("attackDelay": 0)", "dinosaurs[3].attackDelay"},
        {"two abilities", ", " + Ability("Brachiosaurus", 3), "", "dinosaurs[7].abilities"},
        {"no hit effect", R"("abilityHitParticle": "Pteranodon-hit-2")", R"("abilityHitParticle": "")",
         "dinosaurs[1].abilities[1].abilityHitParticle"},
        {"third ability needs no energy", R"("Velociraptor-hit-3", "energyRequired": 30)",
         R"("Velociraptor-hit-3", "energyRequired": 0)", "dinosaurs[5].abilities[2].energyRequired"},
        {"unknown ability icon", R"("TRex-hit-1", "energyRequired": 10, "unlockLevel": 0, "sprite": "Star")",
         R"("TRex-hit-1", "energyRequired": 10, "unlockLevel": 0, "sprite": "Skull")", "dinosaurs[8].abilities[0].sprite"},
        {"no mood lines", R"("moods": ["Happy.", "Sleepy."])", R"("moods": [])", "moods"},
        {"empty mood line", R"("Sleepy.")", R"("")", "moods[1]"},
        {"starter rarity 2", R"("dinoName": "Iguanodon", "dinoRarity": 0)", R"("dinoName": "Iguanodon", "dinoRarity": 2)",
         "dinosaurs[0].dinoRarity"},
        {"starter special locked", R"("Iguanodon-hit-1", "energyRequired": 10, "unlockLevel": 0)",
         R"("Iguanodon-hit-1", "energyRequired": 10, "unlockLevel": 1)", "dinosaurs[0].abilities[0].unlockLevel"},
        {"ready at a first start", R"("unlockType": "BattlesWon", "unlockValue": 3)",
         R"("unlockType": "BattlesWon", "unlockValue": 0)", "dinosaurs[2].unlockValue"},
        {"entries 1 to 3 lack a play-time egg", R"("unlockType": "PlayTime", "unlockValue": 30)",
         R"("unlockType": "GymLevel", "unlockValue": 30)", "dinosaurs[3].unlockType"},
        {"unknown unlock type", R"("unlockType": "PlayTime", "unlockValue": 120)",
         R"("unlockType": "Eggs", "unlockValue": 120)", "dinosaurs[6].unlockType"},
        {"bad part colour", R"("color": "#999999")", R"("color": "#99999")", "dinosaurs[9].figure.parts[1].color"},
        {"unknown part kind", R"("kind": "Head", "shape": "Ellipse", "offset": [0.6, 0.9], "size": [0.3, 0.2], "rotationDegrees": 0, "color": "#000000")",
         R"("kind": "Hat", "shape": "Ellipse", "offset": [0.6, 0.9], "size": [0.3, 0.2], "rotationDegrees": 0, "color": "#000000")",
         "dinosaurs[0].figure.parts[1].kind"},
        {"three rarity colours", R"(, {"background": "#ffbe0b", "glow": "#ffd257"})", "", "rarityColours"},
        {"startup switch missing", R"(, "allowEggCheat": true)", "", "startup.allowEggCheat"},
        {"startup switch not a bool", R"("skipTutorial": false)", R"("skipTutorial": 0)", "startup.skipTutorial"},
        {"egg skipped while the tutorial runs", R"("isSkippingEgg": false)", R"("isSkippingEgg": true)",
         "startup.isSkippingEgg"},
        {"egg too weak for three cracks", R"("eggHealthMax": 10)", R"("eggHealthMax": 4)", "egg.eggHealthMax"},
        {"glow range upside down", R"("glowIntensityMin": 4)", R"("glowIntensityMin": 30)", "egg.glowIntensityMin"},
        {"two crack visuals", R"(, [[0.0, -0.45], [0.05, -0.2]])", "", "egg.crackObjects"},
        {"a crack of one point", R"([[0.0, -0.45], [0.05, -0.2]])", R"([[0.0, -0.45]])", "egg.crackObjects[2]"},
        {"a crack off the shell", R"([0.05, -0.2])", R"([0.05, -0.7])", "egg.crackObjects[2][1]"},
        {"a rarity without its spot colour", R"(["#ffe48a", "#ffbe0b"])", R"(["#ffe48a"])", "egg.rarityColours[3].colours"},
        {"a bad crack colour", R"("#a9cbff")", R"("blue")", "egg.rarityColours[1].colours[0]"},
        {"syntax error", R"("notes": "ignored",)", R"("notes": "ignored")", "line 1, column 29"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        // Builds the text anew for each case, so exactly one thing is wrong with it.
        std::optional<std::string> text = Edited(SmallValidJson(), broken.from, broken.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text exactly once";
        auto parsed = ParseDinoContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        const std::string& message = std::get<ContentError>(parsed).message;
        const std::string expectedStart = std::string(kFileName) + ": " + broken.field + ": ";
        // Searching backwards from position 0 can match there alone, so this tests that the
        // message begins with the file and the field.
        EXPECT_EQ(message.rfind(expectedStart, 0), 0u) << message;
        // Requires some reason after the field, whatever its words.
        EXPECT_GT(message.size(), expectedStart.size()) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Replaces the first `from` after the one `anchor` (a dinosaur's "dinoType"), whose fields the entries share.
std::optional<std::string> EditedAfter(std::string text, const std::string& anchor, const std::string& from,
                                       const std::string& to) {
    // The anchor must be unique, but the fragment need not be. The anchors used include the
    // closing quote, so the one for "TRex" does not also match "TRexTwo".
    const std::size_t start = text.find(anchor);
    if (start == std::string::npos || text.find(anchor, start + 1) != std::string::npos) return std::nullopt;
    // The search runs forward without stopping at the end of the entry, so a field the entry lacks
    // after its anchor would be found in the next one. That rules out "objectName", which Entry
    // writes before "dinoType". With the "Velociraptor" anchor, an unlock level of 3 is first met
    // in its second ability, hence abilities[1].
    const std::size_t at = text.find(from, start);
    if (at == std::string::npos) return std::nullopt;
    text.replace(at, from.size(), to);
    return text;
}

// Values that parse as numbers but would break the game: each names the file, the field and its range.
TEST(DinoContentParse, AnAbsurdNumberNamesItsFieldAndRange) {
    // Unlike the earlier table, this one holds the full message after the file name, including the
    // allowed range and the value found.
    struct Case {
        // Empty: the field is the egg's, and appears once in the text.
        std::string entry;
        // For an entry's field, the first match after the anchor decides which element is hit: a
        // size or offset found first belongs to the Body part, so its path reads parts[0].
        std::string from;
        std::string to;
        std::string message;
    };
    // The value found is printed from the parsed number and not copied from the text, so an input
    // of 1e30 is reported as 1e+30. Elements of a vector are checked one by one, and the index in
    // the path, as in posOffset[1], tells which was out of range.
    const Case cases[] = {
        {"", R"("eggHealthMax": 10)", R"("eggHealthMax": 2147483647)",
         "egg.eggHealthMax: must be 5 to 1000, found 2147483647"},
        {"", R"("glowIntensityMax": 23)", R"("glowIntensityMax": 1e30)",
         "egg.glowIntensityMax: must be 0 to 100, found 1e+30"},
        {"", R"("shakeMultiplier": 6)", R"("shakeMultiplier": 1e30)",
         "egg.shakeMultiplier: must be 0 to 100, found 1e+30"},
        {"Parasaurolophus", R"("attackDelay": 1.3)", R"("attackDelay": 1e-30)",
         "dinosaurs[3].attackDelay: must be 0.05 to 3600, found 1e-30"},
        {"TRex", R"("roarWaitTime": 0.5)", R"("roarWaitTime": 1e30)",
         "dinosaurs[8].animationSettings.roarWaitTime: must be 0 to 3600, found 1e+30"},
        {"Triceratops", R"("eggHatchScale": 1)", R"("eggHatchScale": 0)",
         "dinosaurs[2].animationSettings.eggHatchScale: must be 0.1 to 10, found 0"},
        {"Velociraptor", R"("healthScaling": 1)", R"("healthScaling": 1e30)",
         "dinosaurs[5].baseStatScaling.healthScaling: must be 0.1 to 10, found 1e+30"},
        {"Pachycephalosaurus", R"("incomeScaling": 1)", R"("incomeScaling": 0)",
         "dinosaurs[6].baseStatScaling.incomeScaling: must be 0.1 to 10, found 0"},
        {"Pteranodon", R"("scalingValue": 1.5)", R"("scalingValue": 1e30)",
         "dinosaurs[1].abilities[0].scalingValue: must be 0.1 to 20, found 1e+30"},
        {"Velociraptor", R"("unlockLevel": 3)", R"("unlockLevel": 2147483647)",
         "dinosaurs[5].abilities[1].unlockLevel: must be 0 to 1000, found 2147483647"},
        {"TRex", R"("energyRequired": 30)", R"("energyRequired": 1000000000)",
         "dinosaurs[8].abilities[2].energyRequired: must be 0 to 5000, found 1000000000"},
        {"Stegosaurus", R"("posOffset": [0, 0, 0])", R"("posOffset": [0, 1e30, 0])",
         "dinosaurs[4].posOffset[1]: must be -10 to 10, found 1e+30"},
        {"Stegosaurus", R"("rotOffset": [0, 90, 0])", R"("rotOffset": [0, 90, 720])",
         "dinosaurs[4].rotOffset[2]: must be -360 to 360, found 720"},
        {"Brachiosaurus", R"("battleScale": 1)", R"("battleScale": 1e30)",
         "dinosaurs[7].battleScale: must be 0.1 to 10, found 1e+30"},
        {"TRexTwo", R"("unlockValue": 480)", R"("unlockValue": 2147483647)",
         "dinosaurs[9].unlockValue: must be 1 to 10000, found 2147483647"},
        {"Iguanodon", R"("worldLength": 1.5)", R"("worldLength": 1e30)",
         "dinosaurs[0].figure.worldLength: must be 0.1 to 10, found 1e+30"},
        {"Iguanodon", R"("offset": [0, 0.6])", R"("offset": [1e30, 0.6])",
         "dinosaurs[0].figure.parts[0].offset[0]: must be -5 to 5, found 1e+30"},
        {"Pteranodon", R"("size": [1, 0.5])", R"("size": [1, 0])",
         "dinosaurs[1].figure.parts[0].size[1]: must be 0.01 to 5, found 0"},
        {"Triceratops", R"("rotationDegrees": 0)", R"("rotationDegrees": 1e30)",
         "dinosaurs[2].figure.parts[0].rotationDegrees: must be -360 to 360, found 1e+30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // An egg field appears once in the text and goes through the strict search. An entry's
        // field usually repeats, so it is looked up after that entry's "dinoType".
        const std::optional<std::string> text =
            c.entry.empty() ? Edited(SmallValidJson(), c.from, c.to)
                            : EditedAfter(SmallValidJson(), "\"dinoType\": \"" + c.entry + "\"", c.from, c.to);
        ASSERT_TRUE(text) << "the edit does not match the valid text";
        auto parsed = ParseDinoContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<ContentError>(parsed)) << "accepted";
        // Equality on the whole message pins the limits themselves, so changing a range in the
        // parser shows up here.
        EXPECT_EQ(std::get<ContentError>(parsed).message, std::string(kFileName) + ": " + c.message);
    }
}

// The tutorial starts from the hatched egg; every other pair of the two switches is a start the game can make
// (the pair it cannot is in the table of broken texts above).
TEST(DinoContentParse, AcceptsEveryStartThatReachesTheTutorialOrSkipsIt) {
    const struct {
        bool isSkippingEgg;
        bool skipTutorial;
    } kCases[] = {{false, false}, {false, true}, {true, true}};
    // Both switches are replaced as one fragment, so no text with just one of them changed is ever
    // parsed. This depends on the two being neighbours, in this order, in the valid text. The
    // first case writes back the same values and so parses the text unchanged.
    const std::string from = R"("isSkippingEgg": false, "skipTutorial": false)";
    for (const auto& entry : kCases) {
        const std::string to = std::string(R"("isSkippingEgg": )") + (entry.isSkippingEgg ? "true" : "false") +
                               R"(, "skipTutorial": )" + (entry.skipTutorial ? "true" : "false");
        SCOPED_TRACE(to);
        std::optional<std::string> text = Edited(SmallValidJson(), from, to);
        ASSERT_TRUE(text);
        auto parsed = ParseDinoContent(*text, kFileName);
        ASSERT_TRUE(std::holds_alternative<DinoContent>(parsed)) << std::get<ContentError>(parsed).message;
        // Acceptance alone would not show that the switches were read, so both are compared with
        // what was written.
        EXPECT_EQ(std::get<DinoContent>(parsed).startup.isSkippingEgg, entry.isSkippingEgg);
        EXPECT_EQ(std::get<DinoContent>(parsed).startup.skipTutorial, entry.skipTutorial);
    }
}

TEST(DinoContentLoad, AMissingFileIsNamed) {
    const std::filesystem::path missing = std::filesystem::path(TARVOKAN_ASSET_DIR) / "content" / "no-such-dinosaurs.json";
    auto loaded = LoadDinoContent(missing);
    ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
    // The path must open the message; the reason after it is left open.
    EXPECT_EQ(std::get<ContentError>(loaded).message.rfind(missing.string() + ": ", 0), 0u);
}

}  // namespace
}  // namespace tarvokan
