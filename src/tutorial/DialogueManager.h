#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

namespace engine {
class Canvas;
class Image;
class Input;
class Text;
class UiEventSystem;
class Widget;
}  // namespace engine

class AnimatedText;
class DialogueListener;
class TutorialDino;

// Plays one dialogue of the guide in the speech bubble: reveals its lines one after another, turns a
// tap into "show the rest of this line", "next line" or "done", and tells the listener (the tutorial)
// when a line after the first begins, when a line other than the last is shown, and when it ends.
class DialogueManager final : public engine::Component {
public:
    DialogueManager(engine::SceneObject& owner, engine::Input& input);

    // Taps are watched; set when a dialogue starts and cleared only by ResetState.
    bool inDialogue = false;
    AnimatedText* animatedText = nullptr;
    // The guide; its dialogue is the one being played.
    TutorialDino* tutorialDino = nullptr;
    int dialogueIndex = 0;  // index of the current line
    // After the last line, wait for a tap before ending.
    bool canExit = false;
    // A further line is waiting for a tap.
    bool nextDialogue = false;
    // A line is being revealed.
    bool isReading = false;
    // The marker that asks for a tap to continue.
    engine::SceneObject* continueArrow = nullptr;
    // The speaker's name plate; the dialogue logic never changes it.
    engine::Image* nameBubble = nullptr;
    engine::Text* nameText = nullptr;
    // Who hears the steps and the end of the dialogue.
    DialogueListener* listener = nullptr;
    // A touch that presses something on a screen drawn above the guide's canvas (the settings, the
    // review prompt, an ad) belongs to that screen, and so does a press on the control that opens the
    // settings: neither rushes nor ends a line. Null: every touch that begins is the dialogue's.
    const engine::UiEventSystem* uiEvents = nullptr;
    const engine::Canvas* ownCanvas = nullptr;
    const engine::Widget* screenOpener = nullptr;

    // Starts the guide's dialogue from its first line; no step call is made for line 0.
    void PlayCurrentTutorialText(bool passedCanExit);
    // With show: reveals line 0. time and delay are kept for the callers; nothing is animated.
    void FadeUI(bool show, float time, float delay);
    void ClearText();
    // The current line is fully shown.
    void FinishDialogue();
    void ResetState();
    // The name plate is authored and stays as it is.
    void SetCharNameAndColor() {}

    // Handles this frame's tap, if any.
    void Update();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int LineCount() const;
    bool IsForAnotherScreen(int fingerId) const;
    void ShowContinueArrow(bool show);

    engine::Input& input_;
    engine::Subscription finishSubscription_;
};

}  // namespace tarvokan
