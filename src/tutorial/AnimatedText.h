#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "tutorial/Emotion.h"

namespace tarvokan {

namespace engine {
class Clock;
class Text;
}  // namespace engine

// The speech-bubble text: parses one line with its tags and reveals it on its Text widget letter by
// letter. Tags <speed=..>, <pause=..>, <emotion=..> and <action..> are hidden and steer the reveal;
// every other tag stays in the text as rich-text formatting. The reveal is a small state machine that
// Update() advances (waits behave as engine coroutine waits), so a frame of reveal never allocates.
class AnimatedText final : public engine::Component {
public:
    // With the scene's clock a wait begun during a frame (a tap handled before this Update) is not
    // counted by that frame's Update. Without one, a wait begun outside Update is skipped by the next
    // Update, which is exact as long as the caller runs before this component in the frame.
    AnimatedText(engine::SceneObject& owner, engine::Text& text, const engine::Clock* frameClock = nullptr);

    float speed = 10.0f;  // characters a second; changed only by speed tags, never reset

    engine::Event<Emotion> onEmotionChange;
    // The word after "action="; the view is valid during the raise only.
    engine::Event<std::string_view> onAction;
    // One UTF-8 code point, raised as it becomes visible.
    engine::Event<char32_t> onTextReveal;
    // The line is fully shown (revealed to the end, or rushed).
    engine::Event<> onDialogueFinish;

    // The current line split at every '<' and '>': even indexes are text, odd indexes are tags.
    std::vector<std::string> subTexts;
    // What the Text widget shows: the text parts and the formatting tags.
    std::string displayText;

    // Parses a line and starts revealing it, stopping a reveal still running (its finish is never raised).
    void ReadText(std::string_view newText);
    // Ends the reveal at once: everything visible, the last emotion tag applied, onDialogueFinish raised.
    void RushText();
    // Empties the shown text; a reveal still running carries on over nothing.
    void ClearShownText();
    // Advances the reveal by deltaTime seconds of game time.
    void Update(float deltaTime);

    bool IsRevealing() const { return stage_ != Stage::Idle; }
    engine::Text& TextWidget() const { return text_; }

protected:
    // A deactivated object runs no reveal, as its timed sequences would stop.
    void OnDisable() override { StopReveal(); }

private:
    enum class Stage { Idle, Parts, Finishing };
    enum class Wait { None, Frame, Seconds };

    void StopReveal();
    // Runs the reveal from where it stands up to its next wait (or to the finish).
    void RunUntilWait();
    // Applies one tag (spaces already removed) and begins the wait it asks for, unless a handler
    // stopped or replaced this reveal meanwhile.
    void EvaluateTag(std::string_view strippedTag);
    void BeginWait(Wait kind, float seconds);
    long CurrentFrame() const;

    engine::Text& text_;
    const engine::Clock* frameClock_;
    // Odd parts of subTexts with their spaces removed, one per tag, in order.
    std::vector<std::string> tags_;

    Stage stage_ = Stage::Idle;
    std::size_t part_ = 0;    // index into subTexts of the part being revealed
    std::size_t offset_ = 0;  // byte offset of the next character within a text part
    Wait wait_ = Wait::None;
    float waitSeconds_ = 0.0f;  // length of a timed wait
    double waited_ = 0.0;       // game seconds counted towards it; double, so 60 steps of 1/60 s make 1 s
    long waitBeganFrame_ = 0;   // frame in which the wait began; that frame does not count
    long updates_ = 0;          // Update calls so far: the frame count when there is no clock
    bool updating_ = false;     // inside Update: a wait begun now belongs to this frame
    // Changes whenever a reveal is started or stopped, so a step can tell that a handler replaced it.
    std::uint32_t serial_ = 0;
};

}  // namespace tarvokan
