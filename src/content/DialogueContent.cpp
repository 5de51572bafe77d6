/*
 * Turns the tutorial's JSON into a DialogueContent, or into the first error found.
 * ParseDialogueContent reads the guide's name plate, then walks the slot table, which ties each
 * JSON key to its member and least line count. A line is scanned once from left to right: brackets
 * must pair without nesting, and the text of a tag goes through the shared tag classifier before
 * its value is checked. One ContentReader carries the error through the calls, so a reading
 * function that returns false has already recorded why.
 */
#include "content/DialogueContent.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/ContentReader.h"
#include "content/ContentText.h"
#include "engine/Utf8.h"
#include "tutorial/DialogueTags.h"
#include "tutorial/Emotion.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Describe;
using content::FormatNumber;
using content::Indexed;
using content::Join;
using content::NameList;
using content::NumberRange;
using content::ParseObject;
using nlohmann::json;

// Characters a second of the reveal: below half a character a second a line would take minutes.
constexpr NumberRange kRevealSpeed{0.5, 1000.0};
// Seconds of a pause in a line; none at all is allowed.
constexpr NumberRange kPauseSeconds{0.0, 3600.0};

// Used only for the error text: EmotionFromName decides what is accepted, so a change to the
// emotions has to be made here as well.
constexpr std::array<const char*, 3> kEmotionNames = {"happy", "surprised", "wince"};
// The guide's actions: a camera shake and its two particle effects.
constexpr std::array<const char*, 3> kActionNames = {"shake", "sparkle", "rain"};

// Where each dialogue lives in the file and in the record; the tutorial acts on some lines by number.
struct DialogueSlot {
    const char* key;
    // A pointer to member, so one loop can fill the twelve dialogues through content.*slot.field.
    DialogueData DialogueContent::*field;
    std::size_t minLines;
    const char* linesNeededFor;  // why more than one line is needed; null when one will do
};

// The one list of accepted keys: it drives the unknown-key check, the reading order and the names
// in the error. A dialogue added to the record but not here would be refused in the file as
// unknown.
constexpr DialogueSlot kSlots[] = {
    {"welcome", &DialogueContent::welcomeData, 1, nullptr},
    {"explainGym", &DialogueContent::explainGymData, 1, nullptr},
    {"upgradeGym", &DialogueContent::upgradeGymData, 2, "the tutorial hands over the gold on line 1"},
    {"levelUp", &DialogueContent::levelUpData, 1, nullptr},
    {"dinoMenu", &DialogueContent::dinoMenuData, 1, nullptr},
    {"startBattle", &DialogueContent::startBattleData, 1, nullptr},
    {"howToBattle", &DialogueContent::howToBattleData, 1, nullptr},
    {"earnFossils", &DialogueContent::earnFossilsData, 1, nullptr},
    {"unlockEggs", &DialogueContent::unlockEggsData, 5, "the tutorial points at the three eggs on lines 1, 3 and 4"},
    {"useEnergy", &DialogueContent::useEnergyData, 1, nullptr},
    {"prestige", &DialogueContent::prestigeData, 2, "the tutorial points at the prestige button on line 1"},
    {"goodbye", &DialogueContent::goodbyeData, 1, nullptr},
};

std::string DialogueKeyList() {
    std::string list;
    for (const DialogueSlot& slot : kSlots) list += (list.empty() ? "" : ", ") + std::string(slot.key);
    return list;
}

bool IsNamed(std::string_view value, const std::array<const char*, 3>& names) {
    for (const char* name : names) {
        if (value == name) return true;
    }
    return false;
}

bool CheckNumber(ContentReader& reader, const std::string& path, const std::string& tag, const DialogueTag& parsed,
                 NumberRange range, const char* what) {
    // A value that does not parse arrives as an empty optional and gets the same message as one
    // out of range. Both ends are allowed: a pause of 0 passes, a speed of 0.4 does not.
    const std::optional<float> number = ParseTagNumber(parsed.value);
    if (number && *number >= range.min && *number <= range.max) return true;
    return reader.Fail(path, Quoted(tag) + ": the " + what + " must be " + FormatNumber(range.min) + " to " +
                                 FormatNumber(range.max) + ", found " + Quoted(parsed.value));
}

// body is the text between "<" and ">".
bool CheckTag(ContentReader& reader, const std::string& path, std::string_view body) {
    // Keeps the spacing as written, so the error quotes the tag as it stands in the file;
    // classification works on the stripped copy.
    const std::string tag = "<" + std::string(body) + ">";
    const std::string stripped = StripSpaces(body);
    if (stripped.empty()) return reader.Fail(path, "empty tag " + Quoted(tag));
    const DialogueTag parsed = ClassifyTag(stripped);
    switch (parsed.kind) {
        case DialogueTagKind::Formatting:
            return true;
        case DialogueTagKind::Speed:
            return CheckNumber(reader, path, tag, parsed, kRevealSpeed, "speed (characters per second)");
        case DialogueTagKind::Pause:
            return CheckNumber(reader, path, tag, parsed, kPauseSeconds, "pause (seconds)");
        case DialogueTagKind::Emotion:
            if (EmotionFromName(parsed.value)) return true;
            return reader.Fail(path, Quoted(tag) + ": unknown emotion " + Quoted(parsed.value) + " (expected one of " +
                                         NameList(kEmotionNames) + ")");
        case DialogueTagKind::Action:
            if (IsNamed(parsed.value, kActionNames)) return true;
            return reader.Fail(path, Quoted(tag) + ": unknown action " + Quoted(parsed.value) + " (expected one of " +
                                         NameList(kActionNames) + ")");
        case DialogueTagKind::InertAction:
            // The reveal hides such a tag and does nothing with it: a misspelt action would vanish silently.
            return reader.Fail(path,
                               Quoted(tag) + ": an action is written \"action=\" and one of " + NameList(kActionNames));
    }
    // Each case above returns, so only a kind the switch does not list gets here.
    return true;
}

// Tags open with "<" and close with ">" in turn: a stray bracket would shift the reveal's text/tag split.
bool CheckLine(ContentReader& reader, const std::string& path, std::string_view line) {
    // Counts bytes, not characters, and includes the tags: in UTF-8 a letter outside ASCII takes
    // at least two of the 200.
    if (line.size() > DialogueContent::kMaxLineBytes) {
        return reader.Fail(path, "is " + std::to_string(line.size()) + " bytes long; a line holds at most " +
                                     std::to_string(DialogueContent::kMaxLineBytes));
    }
    // Stands for no open tag; it cannot clash with a real position, since i stays below the line's
    // size.
    constexpr std::size_t kOutside = std::string_view::npos;
    std::size_t tagStart = kOutside;
    bool showsText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '<') {
            if (tagStart != kOutside) {
                return reader.Fail(path, "\"<\" at byte " + std::to_string(i) + " opens inside the tag begun at byte " +
                                             std::to_string(tagStart) + " (tags do not nest)");
            }
            tagStart = i;
        } else if (c == '>') {
            if (tagStart == kOutside) {
                return reader.Fail(
                    path, "stray \">\" at byte " + std::to_string(i) + " (tags open with \"<\" and close with \">\")");
            }
            // The body leaves out both brackets: in "a<bc>" tagStart is 1 and i is 4, so it starts
            // at 2 and is 4 - 1 - 1 = 2 bytes long. "<>" gives an empty body, which CheckTag
            // refuses.
            if (!CheckTag(reader, path, line.substr(tagStart + 1, i - tagStart - 1))) return false;
            tagStart = kOutside;
        } else if (tagStart == kOutside && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            // Only a visible character outside a tag counts, so a line of tags and spaces alone
            // fails below.
            showsText = true;
        }
    }
    if (tagStart != kOutside) {
        return reader.Fail(path,
                           "stray \"<\" at byte " + std::to_string(tagStart) + ": the tag is never closed with \">\"");
    }
    if (!showsText) return reader.Fail(path, "shows no text");
    return true;
}

bool ReadDialogue(ContentReader& reader, const json& dialogues, const DialogueSlot& slot, DialogueData& out) {
    const json* lines = reader.Array(dialogues, "dialogues", slot.key);
    if (lines == nullptr) return false;
    const std::string path = Join("dialogues", slot.key);
    if (lines->size() < slot.minLines) {
        if (slot.linesNeededFor == nullptr) return reader.Fail(path, "must hold at least one line");
        return reader.Fail(path, "must hold at least " + std::to_string(slot.minLines) + " lines (" +
                                     slot.linesNeededFor + "), found " + std::to_string(lines->size()));
    }
    out.conversationBlock.clear();
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const json& line = (*lines)[i];
        const std::string linePath = Indexed(path, i);
        if (!line.is_string()) return reader.Fail(linePath, "must be a string, found " + Describe(line));
        // Borrows the string held by the parsed document; push_back below makes the copy that
        // outlives it.
        const std::string& text = line.get_ref<const std::string&>();
        if (!CheckLine(reader, linePath, text)) return false;
        out.conversationBlock.push_back(text);
    }
    return true;
}

bool ReadDialogues(ContentReader& reader, const json& root, DialogueContent& content) {
    const json* dialogues = reader.Object(root, "", "dialogues");
    if (dialogues == nullptr) return false;
    // Unknown keys first: a misspelt dialogue is better named as itself than as the one it lacks.
    for (auto entry = dialogues->begin(); entry != dialogues->end(); ++entry) {
        bool known = false;
        for (const DialogueSlot& slot : kSlots) known = known || entry.key() == slot.key;
        if (!known) {
            return reader.Fail(Join("dialogues", entry.key()),
                               "unknown dialogue (expected one of " + DialogueKeyList() + ")");
        }
    }
    for (const DialogueSlot& slot : kSlots) {
        // Stops at the first bad dialogue in table order, whatever the order in the file; a
        // missing key is reported by Array.
        if (!ReadDialogue(reader, *dialogues, slot, content.*slot.field)) return false;
    }
    return true;
}

bool ReadGuide(ContentReader& reader, const json& root, DialogueContent& content) {
    const json* guide = reader.Object(root, "", "guide");
    // The null test comes first because the next call dereferences guide.
    if (guide == nullptr || !reader.NonEmptyString(*guide, "guide", "name", content.guideName)) return false;
    // Counts code points, unlike the byte limit on dialogue lines. The lower bound is already kept
    // by NonEmptyString, which also refuses a name of spaces only.
    const std::size_t length = engine::CountUtf8Characters(content.guideName);
    if (length > DialogueContent::kMaxGuideNameLength) {
        return reader.Fail("guide.name", "must be 1 to " + std::to_string(DialogueContent::kMaxGuideNameLength) +
                                             " characters (it fits the name plate), found " + std::to_string(length));
    }
    return reader.Color(*guide, "guide", "color", content.guideColor);
}

}  // namespace

std::variant<DialogueContent, ContentError> ParseDialogueContent(std::string_view jsonText,
                                                                 const std::string& fileNameForErrors) {
    json root;
    if (std::optional<ContentError> error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    DialogueContent content;
    // TakeError dereferences the stored error, so it may be called only after a read has failed;
    // the || chain keeps to that, and reports a guide problem ahead of a dialogue one.
    if (!ReadGuide(reader, root, content) || !ReadDialogues(reader, root, content)) return reader.TakeError();
    return content;
}

std::variant<DialogueContent, ContentError> LoadDialogueContent(const std::filesystem::path& file) {
    // Content is deduced from the parser's return type.
    return LoadContentFile(file, ParseDialogueContent);
}

}  // namespace tarvokan
