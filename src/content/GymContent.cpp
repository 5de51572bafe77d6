#include "content/GymContent.h"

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
using content::Join;
using content::ParseObject;
using nlohmann::json;

// The tutorial hands over exactly this much gold for the first Income upgrade.
constexpr int kTutorialIncomeGold = 3;

std::optional<GymType> GymTypeFromName(std::string_view name) {
    for (const GymType type : kAllGymTypes) {
        if (GymTypeName(type) == name) return type;
    }
    return std::nullopt;
}

bool ReadPeriods(ContentReader& reader, const json& root, GymContent& content) {
    if (!reader.Float(root, "", "maxGymTime", content.maxGymTime)) return false;
    if (content.maxGymTime <= 0.0f) return reader.Fail("maxGymTime", "must be > 0 seconds");
    if (!reader.Float(root, "", "maxDoubleSpeedTime", content.maxDoubleSpeedTime)) return false;
    if (content.maxDoubleSpeedTime <= 0.0f) return reader.Fail("maxDoubleSpeedTime", "must be > 0 seconds");
    return true;
}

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

bool ReadIntAtLeast(ContentReader& reader, const json& entry, const std::string& path, std::string_view key,
                    int minimum, int& out) {
    if (!reader.Int(entry, path, key, out)) return false;
    if (out < minimum) {
        return reader.Fail(Join(path, key),
                           "must be an integer >= " + std::to_string(minimum) + ", found " + std::to_string(out));
    }
    return true;
}

bool ReadScaling(ContentReader& reader, const json& entry, const std::string& path, std::string_view key, float& out) {
    if (!reader.Float(entry, path, key, out)) return false;
    if (out < 0.0f) return reader.Fail(Join(path, key), "must be >= 0, found " + std::to_string(out));
    return true;
}

bool ReadNumbers(ContentReader& reader, const json& entry, const std::string& path, GymInfo& info) {
    if (!ReadIntAtLeast(reader, entry, path, "baseGymStat", 1, info.baseGymStat)) return false;
    if (!ReadScaling(reader, entry, path, "statScalingValue", info.statScalingValue)) return false;
    if (!ReadIntAtLeast(reader, entry, path, "baseGymGoldCost", 1, info.baseGymGoldCost)) return false;
    if (info.gymType == GymType::Income && info.baseGymGoldCost > kTutorialIncomeGold) {
        return reader.Fail(path + ".baseGymGoldCost",
                           "must be 1 to " + std::to_string(kTutorialIncomeGold) +
                               " for the Income gym (the tutorial pays its first upgrade with " +
                               std::to_string(kTutorialIncomeGold) + " gold), found " +
                               std::to_string(info.baseGymGoldCost));
    }
    if (!ReadScaling(reader, entry, path, "goldScalingValue", info.goldScalingValue)) return false;
    if (!ReadIntAtLeast(reader, entry, path, "baseGymFossilCost", 0, info.baseGymFossilCost)) return false;
    return ReadScaling(reader, entry, path, "fossilScalingValue", info.fossilScalingValue);
}

bool ReadExplanation(ContentReader& reader, const json& entry, const std::string& path, std::string& out) {
    if (!reader.String(entry, path, "explanation", out)) return false;
    if (out.find_first_not_of(" \t\r\n") == std::string::npos) return reader.Fail(path + ".explanation", "is empty");
    return true;
}

bool ReadGyms(ContentReader& reader, const json& root, GymContent& content) {
    const json* gyms = reader.Field(root, "", "gyms");
    if (gyms == nullptr) return false;
    if (!gyms->is_array()) return reader.Fail("gyms", "must be an array, found " + Describe(*gyms));
    if (gyms->size() != kAllGymTypes.size()) {
        return reader.Fail("gyms", "must list exactly 4 gyms (Health, Attack, Special, Income), found " +
                                       std::to_string(gyms->size()));
    }
    std::array<int, 4> entryOfType = {-1, -1, -1, -1};
    for (std::size_t index = 0; index < gyms->size(); ++index) {
        const json& entry = (*gyms)[index];
        const std::string path = "gyms[" + std::to_string(index) + "]";
        if (!entry.is_object()) return reader.Fail(path, "must be an object, found " + Describe(entry));
        GymInfo info;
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

}  // namespace

std::variant<GymContent, ContentError> ParseGymContent(std::string_view jsonText,
                                                       const std::string& fileNameForErrors) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    GymContent content;
    if (!ReadPeriods(reader, root, content) || !ReadGyms(reader, root, content)) return reader.TakeError();
    return content;
}

std::variant<GymContent, ContentError> LoadGymContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseGymContent);
}

}  // namespace tarvokan
