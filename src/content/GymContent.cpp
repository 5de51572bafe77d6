/*
 * Turns the gym JSON into a GymContent, or into one error that names the offending field by its
 * path, such as gyms[2].gymColor. ParseGymContent runs four readers in turn over a shared
 * ContentReader and the GymContent being filled: periods, gyms, equipment, then the table of who
 * uses which equipment. Each reader returns false as soon as a check fails, and the message then
 * waits in the ContentReader until it is taken. The equipment must be read before the table that
 * refers to it.
 */
#include "content/GymContent.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/ContentReader.h"
#include "content/ContentText.h"
#include "content/ShapeNames.h"
#include "dinosaurs/DinoType.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Describe;
using content::NumberRange;
using content::ParseObject;
using nlohmann::json;

// The tutorial hands over exactly this much gold for the first Income upgrade.
constexpr int kTutorialIncomeGold = 3;

// Seconds of the bar's periods: a fill every frame, or never in a session, is no tuning.
constexpr NumberRange kPeriodSeconds{0.05, 3600.0};
// A gym's value and costs at level L are base x L ^ ((L / 5 + 1) ^ scaling). At the last gym level
// (kMaxGymLevel, whose next level is 4002 in tier 801) a scaling of 0.65 and a base of 5000 give about
// 5e281, inside the stash's 1e300 and finite through the dinosaurs' level and prestige factors; 0.7
// would already be infinite.
constexpr NumberRange kScaling{0.0, 0.65};
// The lower bound of 1 matters: with a base of zero, the value or gold cost would stay zero at
// every level.
constexpr NumberRange kBaseStatOrGold{1.0, 5000.0};
// Zero fossils: the gym never asks for them.
constexpr NumberRange kBaseFossils{0.0, 5000.0};

// Compares with the names GymTypeName gives, so the spelling lives in one place. The match is
// exact, including case, and nullopt means no type has that name.
std::optional<GymType> GymTypeFromName(std::string_view name) {
    for (const GymType type : kAllGymTypes) {
        if (GymTypeName(type) == name) return type;
    }
    return std::nullopt;
}

// The empty path marks both fields as belonging to the root object. If the first fails, the second
// is not read, so the first error is the one reported.
bool ReadPeriods(ContentReader& reader, const json& root, GymContent& content) {
    return reader.Float(root, "", "maxGymTime", kPeriodSeconds, content.maxGymTime) &&
           reader.Float(root, "", "maxDoubleSpeedTime", kPeriodSeconds, content.maxDoubleSpeedTime);
}

// entryOfType is indexed by gym type and holds the index of the entry that already claimed it, or
// -1. With "Health" in both gyms[0] and gyms[2], the second finds 0 in its slot and fails at
// gyms[2].gymType, naming gyms[0] as well. The caller records the claim; this function only checks
// it.
bool ReadGymType(ContentReader& reader, const json& entry, const std::string& path,
                 const std::array<int, 4>& entryOfType, GymType& out) {
    std::string name;
    if (!reader.String(entry, path, "gymType", name)) return false;
    const std::optional<GymType> type = GymTypeFromName(name);
    if (!type) {
        return reader.Fail(path + ".gymType",
                           "unknown gym type " + Quoted(name) + " (expected Health, Attack, Special or Income)");
    }
    const int earlier = entryOfType[static_cast<std::size_t>(*type)];
    if (earlier >= 0) {
        return reader.Fail(path + ".gymType",
                           Quoted(name) + " is given twice (also gyms[" + std::to_string(earlier) + "])");
    }
    out = *type;
    return true;
}

// Converts the sprite name and the colour text to engine values while loading, so a misspelled
// shape or a malformed colour stops the load here and not when the gym is drawn.
bool ReadLook(ContentReader& reader, const json& entry, const std::string& path, GymInfo& info) {
    std::string spriteName;
    if (!reader.String(entry, path, "gymSprite", spriteName)) return false;
    const std::optional<engine::Shape> shape = ShapeFromName(spriteName);
    if (!shape) {
        return reader.Fail(path + ".gymSprite",
                           "unknown shape " + Quoted(spriteName) + " (expected one of " + ShapeNameList() + ")");
    }
    info.gymSprite = *shape;

    std::string colorText;
    if (!reader.String(entry, path, "gymColor", colorText)) return false;
    const std::optional<engine::Color> color = ColorFromHex(colorText);
    if (!color) return reader.Fail(path + ".gymColor", "must be a colour \"#rrggbb\", found " + Quoted(colorText));
    info.gymColor = *color;
    return true;
}

// Needs info.gymType to be set already, since the limit on the gold cost depends on it.
bool ReadNumbers(ContentReader& reader, const json& entry, const std::string& path, GymInfo& info) {
    if (!reader.Int(entry, path, "baseGymStat", kBaseStatOrGold, info.baseGymStat) ||
        !reader.Float(entry, path, "statScalingValue", kScaling, info.statScalingValue) ||
        !reader.Int(entry, path, "baseGymGoldCost", kBaseStatOrGold, info.baseGymGoldCost)) {
        return false;
    }
    // A second, tighter limit on top of kBaseStatOrGold: a cost of 4 is fine for the other gyms
    // but refused for Income, because the tutorial's gold could not pay for it and the player
    // would be stuck.
    if (info.gymType == GymType::Income && info.baseGymGoldCost > kTutorialIncomeGold) {
        return reader.Fail(path + ".baseGymGoldCost",
                           "must be 1 to " + std::to_string(kTutorialIncomeGold) +
                               " for the Income gym (the tutorial pays its first upgrade with " +
                               std::to_string(kTutorialIncomeGold) + " gold), found " +
                               std::to_string(info.baseGymGoldCost));
    }
    return reader.Float(entry, path, "goldScalingValue", kScaling, info.goldScalingValue) &&
           reader.Int(entry, path, "baseGymFossilCost", kBaseFossils, info.baseGymFossilCost) &&
           reader.Float(entry, path, "fossilScalingValue", kScaling, info.fossilScalingValue);
}

// Text made only of spaces, tabs or line breaks counts as empty, as does a zero-length string: in
// both cases the search finds no other character.
bool ReadExplanation(ContentReader& reader, const json& entry, const std::string& path, std::string& out) {
    if (!reader.String(entry, path, "explanation", out)) return false;
    if (out.find_first_not_of(" \t\r\n") == std::string::npos) return reader.Fail(path + ".explanation", "is empty");
    return true;
}

// Entries may come in any order in the file, because each is stored in the slot of its type.
// Exactly four entries with no type repeated must cover all four types, so no separate check for a
// missing gym is needed.
bool ReadGyms(ContentReader& reader, const json& root, GymContent& content) {
    const json* gyms = reader.Field(root, "", "gyms");
    if (gyms == nullptr) return false;
    if (!gyms->is_array()) return reader.Fail("gyms", "must be an array, found " + Describe(*gyms));
    if (gyms->size() != kAllGymTypes.size()) {
        return reader.Fail("gyms", "must list exactly 4 gyms (Health, Attack, Special, Income), found " +
                                       std::to_string(gyms->size()));
    }
    // -1 means not seen yet; zero can't serve, as it is the index of the first entry.
    std::array<int, 4> entryOfType = {-1, -1, -1, -1};
    for (std::size_t index = 0; index < gyms->size(); ++index) {
        const json& entry = (*gyms)[index];
        const std::string path = "gyms[" + std::to_string(index) + "]";
        if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
        GymInfo info;
        // The type goes first: it picks the slot for the explanation and the gym, and ReadNumbers
        // tests it.
        if (!ReadGymType(reader, entry, path, entryOfType, info.gymType)) return false;
        const auto slot = static_cast<std::size_t>(info.gymType);
        entryOfType[slot] = static_cast<int>(index);
        if (!ReadLook(reader, entry, path, info)) return false;
        if (!ReadNumbers(reader, entry, path, info)) return false;
        if (!ReadExplanation(reader, entry, path, content.explanations[slot])) return false;
        content.gyms[slot] = info;
    }
    return true;
}

// The equipment flags by name; "everything" is a flag of its own.
struct FlagName {
    // Each bit is a distinct power of two, so flags can be combined with OR. No entry may use 0,
    // which ReadFlags takes to mean that the name was not found.
    std::string_view name;
    std::uint32_t bit;
};
constexpr FlagName kFlagNames[] = {{"objectAnimation", 1}, {"particle", 2},         {"gameObjectToggle", 4},
                                   {"dinoAnimation", 8},   {"spawnItemForDino", 16}, {"scriptToToggle", 32},
                                   {"everything", 64}};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view known : names) {
        if (known == name) return true;
    }
    return false;
}

// Joins the names with ", " for error messages, leaving out the separator while the list is still
// empty.
template <std::size_t N>
std::string NameList(const std::array<std::string_view, N>& names) {
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Combines the named flags into one mask: ["particle", "dinoAnimation"] gives 2 | 8 = 10. An empty
// array gives 0, and repeating a name changes nothing. "everything" sets only its own bit, 64, so
// code that tests another bit won't see it set.
bool ReadFlags(ContentReader& reader, const json& entry, const std::string& path, std::uint32_t& out) {
    const json* flags = reader.Array(entry, path, "interactTypes");
    if (flags == nullptr) return false;
    out = 0;
    for (std::size_t i = 0; i < flags->size(); ++i) {
        const std::string flagPath = path + ".interactTypes[" + std::to_string(i) + "]";
        const json& flag = (*flags)[i];
        if (!flag.is_string()) return reader.Fail(flagPath, "must be a flag name, found " + Describe(flag));
        const std::string name = flag.get<std::string>();
        std::uint32_t bit = 0;
        for (const FlagName& known : kFlagNames) {
            if (known.name == name) bit = known.bit;
        }
        if (bit == 0) {
            return reader.Fail(flagPath, "unknown flag " + Quoted(name) +
                                             " (expected objectAnimation, particle, gameObjectToggle, dinoAnimation, "
                                             "spawnItemForDino, scriptToToggle or everything)");
        }
        out |= bit;
    }
    return true;
}

// Both tables are optional: a room tuned without them has equipment that nobody uses.
bool ReadEquipment(ContentReader& reader, const json& root, GymContent& content) {
    // A missing key leaves the list empty and succeeds, but once the key is present the list must
    // be complete: even an empty array fails the check after the loop.
    if (!root.contains("equipment")) return true;
    const json* pieces = reader.Array(root, "", "equipment");
    if (pieces == nullptr) return false;
    for (std::size_t index = 0; index < pieces->size(); ++index) {
        const json& entry = (*pieces)[index];
        const std::string path = "equipment[" + std::to_string(index) + "]";
        if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
        EquipmentInfo info;
        if (!reader.String(entry, path, "name", info.name)) return false;
        if (!IsOneOf(info.name, kEquipmentNames)) {
            return reader.Fail(path + ".name", "unknown equipment " + Quoted(info.name) + " (expected one of " +
                                                   NameList(kEquipmentNames) + ")");
        }
        // Looks among the pieces accepted so far, so it has to run before this one is added.
        if (content.FindEquipment(info.name) != nullptr) {
            return reader.Fail(path + ".name", Quoted(info.name) + " is given twice");
        }
        if (!ReadFlags(reader, entry, path, info.interactTypes) ||
            !reader.String(entry, path, "dinoAnimTriggerName", info.dinoAnimTriggerName) ||
            !reader.String(entry, path, "itemToSpawn", info.itemToSpawn)) {
            return false;
        }
        // An empty string means the piece spawns no item; any other value must be a known held
        // item.
        if (!info.itemToSpawn.empty() && !IsOneOf(info.itemToSpawn, kHeldItemNames)) {
            return reader.Fail(path + ".itemToSpawn", "unknown item " + Quoted(info.itemToSpawn) +
                                                          " (expected empty or one of " + NameList(kHeldItemNames) +
                                                          ")");
        }
        content.equipment.push_back(std::move(info));
    }
    // Unknown and repeated names were refused above, so after this check the list holds each known
    // piece exactly once.
    for (std::string_view name : kEquipmentNames) {
        if (content.FindEquipment(name) == nullptr) {
            return reader.Fail("equipment", "is missing " + Quoted(std::string(name)));
        }
    }
    return true;
}

// Relies on content.equipment being filled already. If the file has no equipment, any entry here
// fails as unknown equipment. Kinds left out are accepted and simply get no entry.
bool ReadDinoEquipment(ContentReader& reader, const json& root, GymContent& content) {
    if (!root.contains("dinoEquipment")) return true;
    const json* table = reader.Object(root, "", "dinoEquipment");
    if (table == nullptr) return false;
    // nlohmann's json keeps object keys sorted, so the entries are stored in alphabetical order of
    // kind, not in file order.
    for (const auto& [kind, value] : table->items()) {
        const std::string path = "dinoEquipment." + kind;
        bool known = false;
        for (DinoType type : kAllDinoTypes) known = known || DinoTypeName(type) == kind;
        if (!known) return reader.Fail(path, "unknown dinosaur kind " + Quoted(kind));
        if (!value.is_string()) return reader.Fail(path, "must be an equipment name, found " + Describe(value));
        const std::string equipment = value.get<std::string>();
        if (content.FindEquipment(equipment) == nullptr) {
            return reader.Fail(path, "unknown equipment " + Quoted(equipment) + " (expected one of " +
                                         NameList(kEquipmentNames) + ")");
        }
        content.dinoEquipment.push_back(DinoEquipment{kind, equipment});
    }
    return true;
}

}  // namespace

// Content filled before a failure is dropped with the local variable, so callers get a fully
// checked GymContent or an error, never a partial one.
std::variant<GymContent, ContentError> ParseGymContent(std::string_view jsonText,
                                                       const std::string& fileNameForErrors) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    GymContent content;
    // The || chain stops at the first reader that fails, which keeps its error as the one returned
    // and guarantees the order the equipment lookups need.
    if (!ReadPeriods(reader, root, content) || !ReadGyms(reader, root, content) ||
        !ReadEquipment(reader, root, content) || !ReadDinoEquipment(reader, root, content)) {
        return reader.TakeError();
    }
    return content;
}

// Passes the parser as a callback, so text from a file and text handed over directly go through
// the same checks.
std::variant<GymContent, ContentError> LoadGymContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseGymContent);
}

}  // namespace tarvokan
