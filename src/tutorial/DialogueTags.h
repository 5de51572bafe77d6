#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvokan {

// How a tag inside a dialogue line is read: by what its text starts with once every space is removed.
// The content check and the guide's reveal share these functions so that they agree on every line.

enum class DialogueTagKind {
    Formatting,   // any other tag: handed to the text widget as rich-text formatting and shown
    Speed,        // "speed=": characters per second from here on
    Pause,        // "pause=": seconds the reveal waits
    Emotion,      // "emotion=": the guide's face
    Action,       // "action=": a shake or a particle effect
    InertAction,  // starts with "action" but not "action=": hidden, and does nothing
};

struct DialogueTag {
    DialogueTagKind kind = DialogueTagKind::Formatting;
    // The text after the first "=" up to a second "=" or the end of the tag, as a view into the
    // classified text; empty for Formatting and InertAction.
    std::string_view value;
};

// The text with every ' ' removed.
std::string StripSpaces(std::string_view text);
// The same into a buffer the caller keeps, so a reveal reuses its capacity instead of allocating.
void StripSpaces(std::string_view text, std::string& out);

// strippedTag is the text between "<" and ">" with its spaces already removed.
DialogueTag ClassifyTag(std::string_view strippedTag);

// Every tag but a formatting one is hidden from the shown text.
constexpr bool IsHiddenTag(DialogueTagKind kind) { return kind != DialogueTagKind::Formatting; }

// A "speed=" or "pause=" value as a decimal number, read the same in every locale ("0.5", "12", "1e1");
// nullopt unless the whole value is one finite number.
std::optional<float> ParseTagNumber(std::string_view value);

}  // namespace tarvokan
