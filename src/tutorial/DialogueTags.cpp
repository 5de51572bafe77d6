/*
 * Turns the raw text of a dialogue tag into a kind and a value. Spaces are stripped first, the
 * result is matched against the known prefixes, and a numeric value is parsed on request. The
 * functions share no state, but a tag's value points into the stripped text, so refilling that
 * buffer invalidates tags taken from it.
 */
#include "tutorial/DialogueTags.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tarvokan {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view ValueOf(std::string_view strippedTag) {
    const std::size_t first = strippedTag.find('=');
    if (first == std::string_view::npos) return {};
    const std::string_view rest = strippedTag.substr(first + 1);
    // A second "=" ends the value: "speed=5=7" gives "5".
    return rest.substr(0, rest.find('='));
}

}  // namespace

std::string StripSpaces(std::string_view text) {
    std::string out;
    StripSpaces(text, out);
    return out;
}

void StripSpaces(std::string_view text, std::string& out) {
    out.clear();
    for (const char c : text) {
        if (c != ' ') out.push_back(c);
    }
}

DialogueTag ClassifyTag(std::string_view strippedTag) {
    struct Prefix {
        std::string_view text;
        DialogueTagKind kind;
    };
    static constexpr Prefix kPrefixes[] = {
        {"speed=", DialogueTagKind::Speed},
        {"pause=", DialogueTagKind::Pause},
        {"emotion=", DialogueTagKind::Emotion},
        {"action=", DialogueTagKind::Action},
    };
    for (const Prefix& prefix : kPrefixes) {
        if (StartsWith(strippedTag, prefix.text)) return DialogueTag{prefix.kind, ValueOf(strippedTag)};
    }
    // Reached only after "action=" has failed to match, so "actionshake" ends here and
    // "action=shake" does not.
    if (StartsWith(strippedTag, "action")) return DialogueTag{DialogueTagKind::InertAction, {}};
    return DialogueTag{};
}

std::optional<float> ParseTagNumber(std::string_view value) {
    float number = 0.0f;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    // Refuses "12px", which stops early, an empty value, which is an error, and "inf" or "nan",
    // which from_chars accepts.
    if (error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace tarvokan
