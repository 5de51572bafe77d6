/*
 * Turns the dinosaur JSON into checked records, or into the first error found. ParseDinoContent
 * reads the whole document: startup switches, rarity colours, mood lines, the egg and the ten
 * dinosaurs. ParseDinoRecords reads just a dinosaur list, under a key of the caller's choice. Both
 * send each entry through ReadDinosaur, which fills one DinoInfo group by group, and both keep a
 * table from type to entry index that refuses a type given twice. One ContentReader per parse
 * holds the error, so a false return means it has been set. The rules on the roster's order come
 * last, when the list is complete.
 */
#include "content/DinoContent.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/ContentReader.h"
#include "content/ContentText.h"
#include "content/ShapeNames.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Describe;
using content::Indexed;
using content::Join;
using content::NumberRange;
using content::ParseObject;
using nlohmann::json;

// The ranges of the numbers: what a designer would write, and where the game's formulas stay finite.
// Fewer than five hit points would leave a crack band empty (its crack would never show); a thousand
// taps is the most an egg may ask.
constexpr NumberRange kEggHealth{5.0, 1000.0};
// The crack glow's emission strength and the shake's angle factor.
constexpr NumberRange kGlowIntensity{0.0, 100.0};
constexpr NumberRange kShakeMultiplier{0.0, 100.0};
// Multipliers of the gym values: with the gyms' own ranges they keep stats, damage and income finite
// up to the last gym level, dinosaur level and prestige.
constexpr NumberRange kStatScaling{0.1, 10.0};
constexpr NumberRange kAbilityScaling{0.1, 20.0};
// Model scales against the authored size.
constexpr NumberRange kScale{0.1, 10.0};
// Seconds between a dinosaur's basic attacks (damage and energy are per attack, so also a factor).
constexpr NumberRange kAttackDelay{0.05, 3600.0};
// Seconds of a wait; none at all is allowed.
constexpr NumberRange kWaitSeconds{0.0, 3600.0};
constexpr NumberRange kRarity{0.0, DinoContent::kMaxRarity};
// Level 0 is allowed, and CheckRosterOrder demands it of the starter's first ability.
constexpr NumberRange kUnlockLevel{0.0, 1000.0};
// An ability may cost nothing; ReadAbilities asks more of the one that sizes the energy bar.
constexpr NumberRange kEnergy{0.0, 5000.0};
// Gym levels, minutes of play or battles won. Nothing may be ready at a first start: the tutorial keeps
// the hatch buttons live while it locks the menu.
constexpr NumberRange kUnlockValue{1.0, 10000.0};
// The battle offsets: world units from the battle spot, degrees about each axis.
constexpr NumberRange kBattleOffset{-10.0, 10.0};
// A full turn either way, for both the battle rotation and the rotation of a figure's part.
constexpr NumberRange kDegrees{-360.0, 360.0};
// The figure: world units of a body length, and part offsets and sizes in body lengths.
constexpr NumberRange kWorldLength{0.1, 10.0};
constexpr NumberRange kPartOffset{-5.0, 5.0};
// Starts above zero, unlike the offsets, so a part cannot have an empty or mirrored size.
constexpr NumberRange kPartSize{0.01, 5.0};

// The starter dinosaur teaches the first levels: it must level quickly.
constexpr int kMaxStarterRarity = 1;
// The battle screen sizes its energy bar with this ability's requirement.
constexpr std::size_t kEnergyBarAbility = 2;
// Must stay above kEnergyBarAbility: ReadAbilities indexes that ability after checking only this
// count.
constexpr std::size_t kMinAbilities = 3;

// The initial activity picks its animation by these exact display names.
struct RequiredName {
    DinoType type;
    const char* name;
};
// Types not listed here may have any dinoName that is not blank.
constexpr RequiredName kRequiredNames[] = {
    {DinoType::Iguanodon, "Iguanodon"},         {DinoType::Pteranodon, "Pteranodon"},
    {DinoType::TRex, "Tyrannosaurus Rex"},      {DinoType::Triceratops, "Triceratops"},
    {DinoType::Brachiosaurus, "Brachiosaurus"},
};

// ContentReader::Named casts the position in the list to the enum, so the order must be that of
// FigurePartKind: "Neck" at index 2 becomes the kind with value 2. A name inserted in the middle
// would shift the ones after it.
constexpr std::array<const char*, 16> kPartKindNames = {"Body", "Head",  "Neck", "Tail", "Leg",   "Arm",
                                                        "Eye",  "Crest", "Dome", "Wing", "Plate", "Jaw",
                                                        "Horn", "Frill", "Claw", "Spike"};
// In the order of the shape enum, for the same reason as the kinds.
constexpr std::array<const char*, 3> kPartShapeNames = {"Ellipse", "Triangle", "Box"};
// Also read by position; the order here and in the feature enum must change together.
constexpr std::array<const char*, 9> kFeatureNames = {"LongNeck",      "HeadCrest",  "DomedSkull",
                                                      "Wings",         "BackPlates", "BigJaw",
                                                      "HornsAndFrill", "SickleClaw", "ThumbSpike"};

// Compares with DinoTypeName exactly, case included, so the accepted spellings are the ones that
// function gives.
std::optional<DinoType> DinoTypeFromName(std::string_view name) {
    for (const DinoType type : kAllDinoTypes) {
        if (DinoTypeName(type) == name) return type;
    }
    return std::nullopt;
}

// Of the four settings of isSkippingEgg and skipTutorial only true with false is refused;
// allowEggCheat may be either. The three keys must be present, as no default is taken for a
// missing one.
bool ReadStartup(ContentReader& reader, const json& root, StartupSwitches& out) {
    const json* startup = reader.Object(root, "", "startup");
    if (startup == nullptr || !reader.Bool(*startup, "startup", "isSkippingEgg", out.isSkippingEgg) ||
        !reader.Bool(*startup, "startup", "skipTutorial", out.skipTutorial) ||
        !reader.Bool(*startup, "startup", "allowEggCheat", out.allowEggCheat)) {
        return false;
    }
    // The tutorial starts from the hatched egg's continue button: without the egg it would never begin.
    if (out.isSkippingEgg && !out.skipTutorial) {
        return reader.Fail(
            "startup.isSkippingEgg",
            "must be false while skipTutorial is false (the tutorial starts when the first egg hatches)");
    }
    return true;
}

bool ReadCrack(ContentReader& reader, const json& entry, const std::string& path, EggContent::Crack& out) {
    if (!entry.is_array()) return reader.Fail(path, "must be an array of points, found " + Describe(entry));
    if (entry.size() < 2) return reader.Fail(path, "needs at least two points, found " + std::to_string(entry.size()));
    out.points.clear();
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const json& point = entry[i];
        const std::string pointPath = Indexed(path, i);
        // The shape is settled before point[0] and point[1] are read: indexing a JSON value that
        // is not an array by number throws, and a shorter array has no such element.
        if (!point.is_array() || point.size() != 2) {
            return reader.Fail(pointPath, "must be a point [x, y], found " + Describe(point));
        }
        glm::vec2 value{0.0f};
        // The overload without a range refuses only values that are no finite float, so the shell
        // rule below can give its own message.
        if (!reader.FloatValue(point[0], Indexed(pointPath, 0), value.x) ||
            !reader.FloatValue(point[1], Indexed(pointPath, 1), value.y)) {
            return false;
        }
        // The shell spans -0.5 to 0.5 both ways; a crack off it would hang in the air.
        if (std::fabs(value.x) > 0.5f || std::fabs(value.y) > 0.5f) {
            // The edge itself is allowed: [0.5, -0.5] passes and [0.51, 0] fails.
            return reader.Fail(pointPath, "must lie on the shell (each coordinate within -0.5 to 0.5)");
        }
        out.points.push_back(value);
    }
    return true;
}

bool ReadEgg(ContentReader& reader, const json& root, EggContent& out) {
    const json* egg = reader.Object(root, "", "egg");
    if (egg == nullptr || !reader.Float(*egg, "egg", "eggHealthMax", kEggHealth, out.eggHealthMax) ||
        !reader.Float(*egg, "egg", "glowIntensityMax", kGlowIntensity, out.glowIntensityMax) ||
        !reader.Float(*egg, "egg", "glowIntensityMin", kGlowIntensity, out.glowIntensityMin) ||
        !reader.Float(*egg, "egg", "shakeMultiplier", kShakeMultiplier, out.shakeMultiplier)) {
        return false;
    }
    // Strict, so equal values fail too: 2 and 2 is refused, 1 and 2 passes.
    if (out.glowIntensityMin >= out.glowIntensityMax) {
        return reader.Fail("egg.glowIntensityMin", "must be below glowIntensityMax");
    }
    const json* rarities = reader.Array(*egg, "egg", "rarityColours");
    if (rarities == nullptr) return false;
    // The target array has a fixed size, so this count check is what keeps the index i of the loop
    // within it.
    if (rarities->size() != EggContent::kRarities) {
        return reader.Fail("egg.rarityColours",
                           "must hold one entry per rarity 0 to 3, found " + std::to_string(rarities->size()));
    }
    // The position in the list is the rarity: entry 2 holds the crack colours of rarity 2.
    for (std::size_t i = 0; i < rarities->size(); ++i) {
        const json& entry = (*rarities)[i];
        const std::string path = Indexed("egg.rarityColours", i);
        if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
        const json* colours = reader.Array(entry, path, "colours");
        if (colours == nullptr) return false;
        if (colours->size() != EggContent::kCrackSets) {
            return reader.Fail(path + ".colours", "must hold one colour per crack set (crack lines, spots), found " +
                                                      std::to_string(colours->size()));
        }
        for (std::size_t set = 0; set < colours->size(); ++set) {
            const std::string colourPath = Indexed(path + ".colours", set);
            const json& colour = (*colours)[set];
            // get<std::string> throws on another type, so a value that is not a string becomes an
            // empty optional here and shares the message for a badly written colour.
            const std::optional<engine::Color> parsed =
                colour.is_string() ? ColorFromHex(colour.get<std::string>()) : std::nullopt;
            if (!parsed) return reader.Fail(colourPath, "must be a colour \"#rrggbb\", found " + Describe(colour));
            out.rarityColours[i].colours[set] = *parsed;
        }
    }
    const json* cracks = reader.Array(*egg, "egg", "crackObjects");
    if (cracks == nullptr) return false;
    if (cracks->size() != EggContent::kCrackVisuals) {
        return reader.Fail("egg.crackObjects",
                           "must hold exactly three crack visuals, found " + std::to_string(cracks->size()));
    }
    for (std::size_t i = 0; i < cracks->size(); ++i) {
        if (!ReadCrack(reader, (*cracks)[i], Indexed("egg.crackObjects", i), out.crackObjects[i])) return false;
    }
    return true;
}

// Not the list of the same name inside "egg": this one sits at the top level and holds a
// background and a glow for each rarity, while the egg's holds the crack colours.
bool ReadRarityColours(ContentReader& reader, const json& root, DinoContent& content) {
    const json* list = reader.Array(root, "", "rarityColours");
    if (list == nullptr) return false;
    // Taken from the container's own size, so the loop cannot write past it.
    if (list->size() != content.rarityColours.size()) {
        return reader.Fail("rarityColours",
                           "must hold one entry per rarity 0 to 3, found " + std::to_string(list->size()));
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string path = Indexed("rarityColours", i);
        if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
        if (!reader.Color(entry, path, "background", content.rarityColours[i].background) ||
            !reader.Color(entry, path, "glow", content.rarityColours[i].glow)) {
            return false;
        }
    }
    return true;
}

// Any number of lines from one up is accepted, and they keep the order of the file.
bool ReadMoods(ContentReader& reader, const json& root, DinoContent& content) {
    const json* list = reader.Array(root, "", "moods");
    if (list == nullptr) return false;
    if (list->empty()) return reader.Fail("moods", "must hold at least one mood line");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string path = Indexed("moods", i);
        if (!entry.is_string()) return reader.Fail(path, "must be a string, found " + Describe(entry));
        const std::string line = entry.get<std::string>();
        // Refuses a line of white space only, but keeps the spaces around a line that has text: "
        // Roar " is stored as written.
        if (line.find_first_not_of(" \t\r\n") == std::string::npos) return reader.Fail(path, "is empty");
        content.moods.push_back(line);
    }
    return true;
}

bool ReadAbility(ContentReader& reader, const json& entry, const std::string& path, AbilityInfo& out) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    std::string sprite;
    if (!reader.String(entry, path, "sprite", sprite)) return false;
    const std::optional<engine::Shape> shape = ShapeFromName(sprite);
    if (!shape)
        return reader.Fail(path + ".sprite",
                           "unknown shape " + Quoted(sprite) + " (expected one of " + ShapeNameList() + ")");
    out.sprite = *shape;
    // The && chain stops at the first field that fails, so the fields after it are left unread and
    // only one error is made. abilityUseParticle and abilitySoundName may be empty but must be
    // present, since String checks just the key and the type.
    return reader.Float(entry, path, "scalingValue", kAbilityScaling, out.scalingValue) &&
           reader.Int(entry, path, "unlockLevel", kUnlockLevel, out.unlockLevel) &&
           reader.Float(entry, path, "energyRequired", kEnergy, out.energyRequired) &&
           reader.Color(entry, path, "backgroundColor", out.backgroundColor) &&
           reader.Color(entry, path, "borderColor", out.borderColor) &&
           reader.String(entry, path, "abilityUseParticle", out.abilityUseParticle) &&
           // A special without a hit effect deals no damage.
           reader.NonEmptyString(entry, path, "abilityHitParticle", out.abilityHitParticle) &&
           reader.String(entry, path, "abilitySoundName", out.abilitySoundName);
}

bool ReadAbilities(ContentReader& reader, const json& entry, const std::string& path, DinoInfo& info) {
    const json* list = reader.Array(entry, path, "abilities");
    if (list == nullptr) return false;
    const std::string listPath = path + ".abilities";
    if (list->size() < kMinAbilities) {
        return reader.Fail(listPath, "must hold at least 3 abilities (the battle screen has three buttons), found " +
                                         std::to_string(list->size()));
    }
    // Sized once, so each ability is filled in place; the vector does not grow while ReadAbility
    // holds a reference into it.
    info.abilities.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!ReadAbility(reader, (*list)[i], Indexed(listPath, i), info.abilities[i])) return false;
    }
    // Index 2 exists because of the count check above. kEnergy lets 0 through, so 0 is refused
    // here for this ability alone; 0.5 passes.
    if (info.abilities[kEnergyBarAbility].energyRequired <= 0.0f) {
        return reader.Fail(Indexed(listPath, kEnergyBarAbility) + ".energyRequired",
                           "must be > 0 (it sizes the battle's energy bar)");
    }
    return true;
}

bool ReadPart(ContentReader& reader, const json& entry, const std::string& path, FigurePart& out) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    // Floats fills a std::array whose length is also the count it demands, so the pair is read
    // here and copied to the vectors once the reads have passed.
    std::array<float, 2> offset{};
    std::array<float, 2> size{};
    if (!reader.Named(entry, path, "kind", kPartKindNames, out.kind) ||
        !reader.Named(entry, path, "shape", kPartShapeNames, out.shape) ||
        !reader.Floats(entry, path, "offset", kPartOffset, offset) ||
        !reader.Floats(entry, path, "size", kPartSize, size) ||
        !reader.Float(entry, path, "rotationDegrees", kDegrees, out.rotationDegrees) ||
        !reader.Color(entry, path, "color", out.color)) {
        return false;
    }
    out.offset = glm::vec2(offset[0], offset[1]);
    out.size = glm::vec2(size[0], size[1]);
    return true;
}

bool ReadFigure(ContentReader& reader, const json& entry, const std::string& path, DinoFigure& out) {
    const json* figure = reader.Object(entry, path, "figure");
    if (figure == nullptr) return false;
    const std::string figurePath = path + ".figure";
    if (!reader.Named(*figure, figurePath, "feature", kFeatureNames, out.feature) ||
        !reader.Float(*figure, figurePath, "worldLength", kWorldLength, out.worldLength) ||
        !reader.Color(*figure, figurePath, "outlineColor", out.outlineColor)) {
        return false;
    }
    const json* parts = reader.Array(*figure, figurePath, "parts");
    if (parts == nullptr) return false;
    // An empty list gets this far and is refused by the Body and Head test at the end.
    out.parts.resize(parts->size());
    bool hasBody = false;
    bool hasHead = false;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        if (!ReadPart(reader, (*parts)[i], Indexed(figurePath + ".parts", i), out.parts[i])) return false;
        // Once set, a flag stays set, so the two parts may come at any place in the list, and more
        // than one of each is accepted.
        hasBody = hasBody || out.parts[i].kind == FigurePartKind::Body;
        hasHead = hasHead || out.parts[i].kind == FigurePartKind::Head;
    }
    if (!hasBody || !hasHead) return reader.Fail(figurePath + ".parts", "must include a Body and a Head part");
    return true;
}

bool ReadScaling(ContentReader& reader, const json& entry, const std::string& path, StatScaling& out) {
    const json* scaling = reader.Object(entry, path, "baseStatScaling");
    if (scaling == nullptr) return false;
    const std::string scalingPath = path + ".baseStatScaling";
    // Ties a key to the field it fills. The pointers lead into out and are used only during this
    // call.
    struct Factor {
        const char* key;
        float* field;
    };
    const Factor factors[] = {{"healthScaling", &out.healthScaling},
                              {"attackScaling", &out.attackScaling},
                              {"specialScaling", &out.specialScaling},
                              {"incomeScaling", &out.incomeScaling}};
    for (const Factor& factor : factors) {
        // The four factors share one range and are each required; a new factor with that range
        // needs only a row in the table.
        if (!reader.Float(*scaling, scalingPath, factor.key, kStatScaling, *factor.field)) return false;
    }
    return true;
}

// Only looks in entryOfType; the caller enters the type after the whole dinosaur has been read.
bool ReadIdentity(ContentReader& reader, const json& entry, const std::string& path, std::array<int, 10>& entryOfType,
                  DinoInfo& info) {
    std::string typeName;
    if (!reader.String(entry, path, "dinoType", typeName)) return false;
    const std::optional<DinoType> type = DinoTypeFromName(typeName);
    if (!type) return reader.Fail(path + ".dinoType", "unknown dinosaur type " + Quoted(typeName));
    // An index into the list, or -1 while the type is free; 0 is a real entry, hence the test for
    // >= 0.
    const int earlier = entryOfType[static_cast<std::size_t>(*type)];
    if (earlier >= 0) {
        // The earlier entry is in the same list as this one.
        const std::string list = path.substr(0, path.find('['));
        // For path "dinosaurs[4]" and earlier 1 the list is "dinosaurs", and the message points to
        // both dinosaurs[4].dinoType and dinosaurs[1].
        return reader.Fail(path + ".dinoType", Quoted(typeName) + " is given twice (also " +
                                                   Indexed(list, static_cast<std::size_t>(earlier)) + ")");
    }
    info.dinoType = *type;
    std::string objectName;
    if (!reader.String(entry, path, "objectName", objectName)) return false;
    // The greeting sound group and the save keys are found by this name.
    if (objectName != typeName) {
        return reader.Fail(path + ".objectName",
                           "must equal the dinoType " + Quoted(typeName) + ", found " + Quoted(objectName));
    }
    if (!reader.NonEmptyString(entry, path, "dinoName", info.dinoName)) return false;
    for (const RequiredName& required : kRequiredNames) {
        // A type is compared with its own row only; the display name must match to the letter, so
        // "T-Rex" for TRex is refused.
        if (required.type == info.dinoType && info.dinoName != required.name) {
            return reader.Fail(path + ".dinoName", "must be " + Quoted(required.name) + " for " + Quoted(typeName) +
                                                       " (its gym activity is chosen by that name), found " +
                                                       Quoted(info.dinoName));
        }
    }
    return true;
}

bool ReadLooks(ContentReader& reader, const json& entry, const std::string& path, DinoInfo& info) {
    const json* sprite = reader.Object(entry, path, "dinoSprite");
    if (sprite == nullptr || !reader.Color(*sprite, path + ".dinoSprite", "primary", info.dinoSprite.primary) ||
        !reader.Color(*sprite, path + ".dinoSprite", "secondary", info.dinoSprite.secondary)) {
        return false;
    }
    const json* egg = reader.Object(entry, path, "eggSprite");
    if (egg == nullptr || !reader.Color(*egg, path + ".eggSprite", "shell", info.eggSprite.shell) ||
        !reader.Color(*egg, path + ".eggSprite", "spots", info.eggSprite.spots)) {
        return false;
    }
    const json* animation = reader.Object(entry, path, "animationSettings");
    const std::string animationPath = path + ".animationSettings";
    // Left to right: the null test guards the dereference in the reads after it, and the first
    // failed read ends the chain.
    if (animation == nullptr ||
        !reader.Float(*animation, animationPath, "eggHatchScale", kScale, info.animationSettings.eggHatchScale) ||
        !reader.Float(*animation, animationPath, "roarWaitTime", kWaitSeconds, info.animationSettings.roarWaitTime) ||
        !reader.Color(*animation, animationPath, "dinoEggMaterial", info.animationSettings.dinoEggMaterial)) {
        return false;
    }
    return ReadFigure(reader, entry, path, info.figure);
}

bool ReadBattle(ContentReader& reader, const json& entry, const std::string& path, DinoInfo& info) {
    if (!reader.Int(entry, path, "dinoRarity", kRarity, info.dinoRarity) ||
        !reader.Float(entry, path, "attackDelay", kAttackDelay, info.attackDelay) ||
        !ReadAbilities(reader, entry, path, info)) {
        return false;
    }
    // Read as plain arrays first, in the order x, y, z of the JSON list.
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    if (!reader.Floats(entry, path, "posOffset", kBattleOffset, position) ||
        !reader.Floats(entry, path, "rotOffset", kDegrees, rotation))
        return false;
    info.posOffset = glm::vec3(position[0], position[1], position[2]);
    info.rotOffset = glm::vec3(rotation[0], rotation[1], rotation[2]);
    return reader.Float(entry, path, "battleScale", kScale, info.battleScale) &&
           reader.String(entry, path, "basicAttackParticle", info.basicAttackParticle) &&
           reader.String(entry, path, "basicAttackSoundGroup", info.basicAttackSoundGroup);
}

bool ReadUnlock(ContentReader& reader, const json& entry, const std::string& path, DinoInfo& info) {
    // Index equals enum value, as with the part kinds: "PlayTime" is 1. CheckRosterOrder uses that
    // value as an index into an array of three.
    constexpr std::array<const char*, 3> kUnlockNames = {"GymLevel", "PlayTime", "BattlesWon"};
    if (!reader.Named(entry, path, "unlockType", kUnlockNames, info.unlockType)) return false;
    return reader.Int(entry, path, "unlockValue", kUnlockValue, info.unlockValue);
}

bool ReadDinosaur(ContentReader& reader, const json& entry, const std::string& path, std::array<int, 10>& entryOfType,
                  DinoInfo& info) {
    if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
    // Identity goes first: a wrong or repeated type is then reported before a problem in the
    // entry's other fields.
    return ReadIdentity(reader, entry, path, entryOfType, info) && ReadLooks(reader, entry, path, info) &&
           ReadScaling(reader, entry, path, info.baseStatScaling) && ReadBattle(reader, entry, path, info) &&
           ReadUnlock(reader, entry, path, info);
}

// The tutorial's first dinosaur levels quickly and can use a special from its first level; the entries
// shown next in the menu hold one egg of each unlock kind for the tutorial to point at.
bool CheckRosterOrder(ContentReader& reader, const DinoContent& content) {
    // The indexes rest on earlier checks: ReadDinosaurs has made sure of ten entries, and
    // ReadAbilities of at least three abilities in each.
    const DinoInfo& starter = content.dinosaurs[0];
    if (starter.dinoRarity > kMaxStarterRarity) {
        return reader.Fail("dinosaurs[0].dinoRarity",
                           "the starter must have rarity 0 or 1, found " + std::to_string(starter.dinoRarity));
    }
    if (starter.abilities[0].unlockLevel != 0) {
        return reader.Fail("dinosaurs[0].abilities[0].unlockLevel",
                           "the starter's first ability must be usable from level 0, found " +
                               std::to_string(starter.abilities[0].unlockLevel));
    }
    // For each unlock kind the entry that holds it, -1 while none does.
    std::array<int, 3> entryOfKind = {-1, -1, -1};
    // Three entries over three kinds with no repeat leaves one of each. With GymLevel, PlayTime,
    // GymLevel at 1, 2 and 3, the loop fails at i = 3, where kind 0 already holds 1, and the
    // message names dinosaurs[3] and dinosaurs[1].
    for (std::size_t i = 1; i <= kAllUnlockTypes.size(); ++i) {
        const auto kind = static_cast<std::size_t>(content.dinosaurs[i].unlockType);
        if (entryOfKind[kind] >= 0) {
            return reader.Fail(Indexed("dinosaurs", i) + ".unlockType",
                               "entries 1 to 3 must hold one GymLevel, one PlayTime and one BattlesWon dinosaur; " +
                                   Quoted(UnlockTypeName(content.dinosaurs[i].unlockType)) + " is also dinosaurs[" +
                                   std::to_string(entryOfKind[kind]) + "]");
        }
        entryOfKind[kind] = static_cast<int>(i);
    }
    return true;
}

bool ReadDinosaurs(ContentReader& reader, const json& root, DinoContent& content) {
    const json* list = reader.Array(root, "", "dinosaurs");
    if (list == nullptr) return false;
    // Exactly ten, and ReadIdentity refuses a repeated type, so a list that passes has each type
    // once.
    if (list->size() != DinoContent::kRosterSize) {
        return reader.Fail("dinosaurs", "must list exactly 10 dinosaurs, one per dinosaur type, found " +
                                            std::to_string(list->size()));
    }
    // Shared by the ten reads below so that each sees the types before it; -1 marks a type not met
    // yet.
    std::array<int, 10> entryOfType;
    entryOfType.fill(-1);
    content.dinosaurs.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        DinoInfo& info = content.dinosaurs[i];
        if (!ReadDinosaur(reader, (*list)[i], Indexed("dinosaurs", i), entryOfType, info)) return false;
        // Entered once the read has passed and dinoType is known, so a later entry of this type is
        // refused with a message that names this one.
        entryOfType[static_cast<std::size_t>(info.dinoType)] = static_cast<int>(i);
    }
    // Needs entries 0 to 3 filled in, so it runs after the loop.
    return CheckRosterOrder(reader, content);
}

}  // namespace

std::variant<DinoContent, ContentError> ParseDinoContent(std::string_view jsonText,
                                                         const std::string& fileNameForErrors) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    DinoContent content;
    // The order here decides which of several problems is reported: a bad startup switch hides a
    // bad dinosaur until it is corrected. content is returned only when the five reads have
    // passed.
    if (!ReadStartup(reader, root, content.startup) || !ReadRarityColours(reader, root, content) ||
        !ReadMoods(reader, root, content) || !ReadEgg(reader, root, content.egg) ||
        !ReadDinosaurs(reader, root, content)) {
        return reader.TakeError();
    }
    return content;
}

// Reads dinosaurs without the rest of the document, so CheckRosterOrder does not apply. Repeated
// types are refused within this list alone; the table starts afresh on each call, so a type may
// appear here and in the main roster.
std::variant<std::vector<DinoInfo>, ContentError> ParseDinoRecords(std::string_view jsonText,
                                                                   const std::string& fileNameForErrors,
                                                                   std::string_view listKey, std::size_t minCount) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    // Fail takes a std::string, which a string_view does not convert to by itself.
    const std::string key(listKey);
    const json* list = reader.Array(root, "", key);
    if (list == nullptr) return reader.TakeError();
    // With a minCount of 0 an empty list passes and gives an empty vector.
    if (list->size() < minCount) {
        reader.Fail(key, "must list at least " + std::to_string(minCount) + " dinosaurs, found " +
                             std::to_string(list->size()));
        return reader.TakeError();
    }
    std::array<int, 10> entryOfType;
    entryOfType.fill(-1);
    // Sized up front so that each entry is read in place; on an error the records read so far are
    // dropped.
    std::vector<DinoInfo> records(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!ReadDinosaur(reader, (*list)[i], Indexed(key, i), entryOfType, records[i])) return reader.TakeError();
        entryOfType[static_cast<std::size_t>(records[i].dinoType)] = static_cast<int>(i);
    }
    return records;
}

std::variant<DinoContent, ContentError> LoadDinoContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseDinoContent);
}

}  // namespace tarvokan
