/*
 * Turns the JSON text of the ad cards into AdContent, or into a ContentError for the first problem
 * met. The list is checked before its entries, and each entry is read field by field into a card
 * that joins the result only when complete. A failed check leaves its error in the reader, and the
 * parser takes it from there and returns it, so no partial list gets out.
 */
#include "content/AdContent.h"

#include <array>

#include "content/ContentReader.h"
#include "content/ContentText.h"
#include "engine/Utf8.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Indexed;
using content::Join;
using content::ParseObject;
using nlohmann::json;

// Names stand in the order of kAllDinoTypes, so a name's index is also the index of its type.
constexpr std::array<const char*, kAllDinoTypes.size()> DinoTypeNames() {
    std::array<const char*, kAllDinoTypes.size()> names{};
    // The names are literals, so each view's data ends in its terminator.
    for (std::size_t i = 0; i < kAllDinoTypes.size(); ++i) names[i] = DinoTypeName(kAllDinoTypes[i]).data();
    return names;
}

// The limit counts UTF-8 characters, not bytes: an accented letter stored in two bytes uses up
// one. A text exactly at the limit passes. On a length failure the out string is already filled,
// so callers must go by the result.
bool ReadText(ContentReader& reader, const json& entry, const std::string& path, std::string_view key,
              std::size_t maxCharacters, std::string& out) {
    if (!reader.NonEmptyString(entry, path, key, out)) return false;
    const std::size_t length = engine::CountUtf8Characters(out);
    if (length > maxCharacters) {
        return reader.Fail(Join(path, key), "must be at most " + std::to_string(maxCharacters) +
                                                " characters to fit the card, found " + std::to_string(length));
    }
    return true;
}

}  // namespace

std::variant<AdContent, ContentError> ParseAdContent(std::string_view jsonText, const std::string& fileNameForErrors) {
    json root;
    if (auto error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    AdContent content;
    const json* cards = reader.Array(root, "", "cards");
    if (cards == nullptr) return reader.TakeError();
    // Checked before any entry is read, so a list that is too short is reported as such even when
    // its entries are faulty too.
    if (cards->size() < AdContent::kMinCards) {
        reader.Fail("cards", "must list at least " + std::to_string(AdContent::kMinCards) +
                                 " cards to rotate through, found " + std::to_string(cards->size()));
        return reader.TakeError();
    }
    constexpr std::array<const char*, kAllDinoTypes.size()> kTypeNames = DinoTypeNames();
    for (std::size_t i = 0; i < cards->size(); ++i) {
        const json& entry = (*cards)[i];
        const std::string path = Indexed("cards", i);
        if (!entry.is_object()) {
            reader.Fail(path, "must be an object, found " + content::Describe(entry));
            return reader.TakeError();
        }
        AdCardInfo card;
        // The chain stops at the first failing field: a bad title is reported and the tip and type
        // are not read.
        if (!ReadText(reader, entry, path, "title", AdContent::kMaxTitleCharacters, card.title) ||
            !ReadText(reader, entry, path, "tip", AdContent::kMaxTipCharacters, card.tip) ||
            !reader.Named(entry, path, "dinoType", kTypeNames, card.dinoType)) {
            return reader.TakeError();
        }
        content.cards.push_back(std::move(card));
    }
    return content;
}

// The shared loader is handed the parser as a callback, so text from a file passes the same checks
// as text given directly.
std::variant<AdContent, ContentError> LoadAdContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseAdContent);
}

}  // namespace tarvokan
