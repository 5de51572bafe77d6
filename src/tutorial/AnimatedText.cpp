/*
 * Splits a tagged line into alternating text and tag parts, then walks them in steps: each step
 * reveals one character or applies one tag and begins a wait, and Update runs the next step when
 * that wait is over. Event handlers may start or stop a line from inside a step, so a step
 * compares serial_ after raising and gives up if it changed.
 */
#include "tutorial/AnimatedText.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Utf8.h"
#include "engine/Widget.h"
#include "tutorial/DialogueTags.h"

namespace tarvokan {

AnimatedText::AnimatedText(engine::SceneObject& owner, engine::Text& text, const engine::Clock* frameClock)
    : Component(owner), text_(text), frameClock_(frameClock) {}

void AnimatedText::ReadText(std::string_view newText) {
    StopReveal();

    subTexts.clear();
    std::size_t begin = 0;
    // Runs one past the end so that the last part is stored too: "Hi <b>you" gives "Hi ", "b" and
    // "you", and an empty line gives one empty part.
    for (std::size_t i = 0; i <= newText.size(); ++i) {
        if (i == newText.size() || newText[i] == '<' || newText[i] == '>') {
            subTexts.emplace_back(newText.substr(begin, i - begin));
            begin = i + 1;
        }
    }

    tags_.clear();
    displayText.clear();
    for (std::size_t i = 0; i < subTexts.size(); ++i) {
        if (i % 2 == 0) {
            displayText += subTexts[i];
            continue;
        }
        // Hidden tags are kept here as well, so that tag n always matches part 2n + 1.
        tags_.push_back(StripSpaces(subTexts[i]));
        if (!IsHiddenTag(ClassifyTag(tags_.back()).kind)) {
            displayText += '<';
            displayText += subTexts[i];
            displayText += '>';
        }
    }

    text_.SetText(displayText);
    text_.richText = true;
    text_.maxVisibleCharacters = 0;

    stage_ = Stage::Parts;
    part_ = 0;
    offset_ = 0;
    // The first step runs now, so a line that opens with text shows its first character before any
    // Update.
    RunUntilWait();
}

void AnimatedText::RushText() {
    StopReveal();
    const std::uint32_t serial = serial_;
    text_.maxVisibleCharacters = -1;
    // Walks backwards and stops at the last emotion tag: with happy then sad, only sad is raised.
    // If that last name is unknown, no emotion is raised.
    for (std::size_t i = tags_.size(); i-- > 0;) {
        const DialogueTag tag = ClassifyTag(tags_[i]);
        if (tag.kind != DialogueTagKind::Emotion) continue;
        if (const std::optional<Emotion> emotion = EmotionFromName(tag.value)) {
            onEmotionChange.Raise(*emotion);
            // A handler that read a new line owns the text now; this line's finish would be stale.
            if (serial_ != serial) return;
        }
        break;
    }
    onDialogueFinish.Raise();
}

void AnimatedText::ClearShownText() { text_.text.clear(); }

void AnimatedText::Update(float deltaTime) {
    ++updates_;
    if (stage_ == Stage::Idle || wait_ == Wait::None) return;
    if (waitBeganFrame_ == CurrentFrame()) return;
    if (wait_ == Wait::Seconds) {
        // At speed 10 a wait is 0.1 s; frames of 0.04 s reach 0.04, 0.08, then 0.12 and end it.
        // The surplus is dropped, and one Update runs at most one step, so the frame rate caps the
        // reveal.
        waited_ += deltaTime;
        if (waited_ < waitSeconds_) return;
    }
    wait_ = Wait::None;
    updating_ = true;
    if (stage_ == Stage::Finishing) {
        // Idle before the raise, so a handler can read the next line without its stage being
        // overwritten.
        stage_ = Stage::Idle;
        onDialogueFinish.Raise();
    } else {
        RunUntilWait();
    }
    updating_ = false;
}

void AnimatedText::StopReveal() {
    ++serial_;
    stage_ = Stage::Idle;
    wait_ = Wait::None;
}

void AnimatedText::RunUntilWait() {
    const std::uint32_t serial = serial_;
    while (stage_ == Stage::Parts) {
        if (part_ >= subTexts.size()) {
            // The finish is raised by a later Update, a frame after the walk reaches the end.
            stage_ = Stage::Finishing;
            BeginWait(Wait::Frame, 0.0f);
            return;
        }
        if (part_ % 2 == 1) {
            const std::size_t tag = part_ / 2;
            // Moves on before the tag runs: a handler that reads a new line resets part_, and
            // nothing here may overwrite that afterwards.
            ++part_;
            offset_ = 0;
            EvaluateTag(tags_[tag]);
            return;
        }
        const std::string& part = subTexts[part_];
        if (offset_ >= part.size()) {
            ++part_;
            offset_ = 0;
            continue;
        }
        const char32_t character = engine::DecodeUtf8(part, offset_);
        onTextReveal.Raise(character);
        // A new line has rebuilt subTexts, so the reference to the part may dangle and the visible
        // count belongs to that line.
        if (serial_ != serial) return;
        ++text_.maxVisibleCharacters;
        // Speed 20 waits 0.05 s; a zero, negative or non-finite speed falls back to one character
        // a frame.
        if (speed > 0.0f && std::isfinite(speed)) {
            BeginWait(Wait::Seconds, 1.0f / speed);
        } else {
            BeginWait(Wait::Frame, 0.0f);
        }
        return;
    }
}

void AnimatedText::EvaluateTag(std::string_view strippedTag) {
    const std::uint32_t serial = serial_;
    const DialogueTag tag = ClassifyTag(strippedTag);
    // Content checks the values; a malformed one here must still leave a reveal that ends.
    switch (tag.kind) {
        case DialogueTagKind::Speed:
            if (const std::optional<float> number = ParseTagNumber(tag.value); number && *number > 0.0f) {
                speed = *number;
            }
            break;
        case DialogueTagKind::Pause:
            // Zero is accepted and ends on the next frame; a negative or unreadable pause gets the
            // plain frame wait below.
            if (const std::optional<float> number = ParseTagNumber(tag.value); number && *number >= 0.0f) {
                BeginWait(Wait::Seconds, *number);
                return;
            }
            break;
        case DialogueTagKind::Emotion:
            if (const std::optional<Emotion> emotion = EmotionFromName(tag.value)) {
                onEmotionChange.Raise(*emotion);
                // Going on would replace the wait the new line has just begun.
                if (serial_ != serial) return;
            }
            break;
        case DialogueTagKind::Action: {
            // A copy on the stack (short words need no heap) stays valid whatever a handler does to the line.
            const std::string word(tag.value);
            onAction.Raise(word);
            if (serial_ != serial) return;
            break;
        }
        case DialogueTagKind::InertAction:
        case DialogueTagKind::Formatting:
            break;
    }
    // Every tag without a pause of its own costs one frame, formatting tags included.
    BeginWait(Wait::Frame, 0.0f);
}

void AnimatedText::BeginWait(Wait kind, float seconds) {
    wait_ = kind;
    waitSeconds_ = seconds;
    waited_ = 0.0;
    if (frameClock_ != nullptr) {
        waitBeganFrame_ = frameClock_->FrameCount();
    } else {
        // Begun between two Updates: it belongs to the frame the next Update runs in.
        waitBeganFrame_ = updating_ ? updates_ : updates_ + 1;
    }
}

long AnimatedText::CurrentFrame() const { return frameClock_ != nullptr ? frameClock_->FrameCount() : updates_; }

}  // namespace tarvokan
