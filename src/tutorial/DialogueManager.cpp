/*
 * Runs a dialogue as a small state machine driven from two sides: Update handles the player's
 * taps, and the text's finish event calls FinishDialogue. Both share dialogueIndex, isReading and
 * nextDialogue, so a tap either rushes the running line, starts the waiting one or, with canExit,
 * ends the dialogue. PlayCurrentTutorialText must come first, because Update ignores taps until it
 * sets inDialogue.
 */
#include "tutorial/DialogueManager.h"

#include "engine/Input.h"
#include "engine/UiEventSystem.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueData.h"
#include "tutorial/DialogueListener.h"
#include "tutorial/TutorialDino.h"

namespace tarvokan {

DialogueManager::DialogueManager(engine::SceneObject& owner, engine::Input& input) : Component(owner), input_(input) {}

void DialogueManager::OnEnable() {
    if (animatedText != nullptr) {
        finishSubscription_ = animatedText->onDialogueFinish.Subscribe([this] { FinishDialogue(); });
    }
}

void DialogueManager::OnDisable() { finishSubscription_.Reset(); }

int DialogueManager::LineCount() const {
    if (tutorialDino == nullptr || tutorialDino->dialogue == nullptr) return 0;
    return static_cast<int>(tutorialDino->dialogue->conversationBlock.size());
}

void DialogueManager::ShowContinueArrow(bool show) {
    if (continueArrow != nullptr) continueArrow->SetActive(show);
}

void DialogueManager::PlayCurrentTutorialText(bool passedCanExit) {
    inDialogue = true;
    ClearText();
    FadeUI(true, 0.0f, 0.0f);
    canExit = passedCanExit;
}

void DialogueManager::FadeUI(bool show, float /*time*/, float /*delay*/) {
    if (!show) return;
    dialogueIndex = 0;
    // A dialogue without lines is an authoring error: nothing to show.
    if (animatedText == nullptr || LineCount() == 0) return;
    animatedText->ReadText(tutorialDino->dialogue->conversationBlock[0]);
    isReading = true;
}

void DialogueManager::ClearText() {
    if (animatedText != nullptr) animatedText->ClearShownText();
}

bool DialogueManager::IsForAnotherScreen(int fingerId) const {
    if (uiEvents == nullptr) return false;
    const engine::Widget* pressed = uiEvents->PressedBy(fingerId);
    if (pressed == nullptr) return false;
    for (const engine::SceneObject* node = pressed; node != nullptr; node = node->Parent()) {
        if (node == screenOpener) return true;
        const auto* canvas = dynamic_cast<const engine::Canvas*>(node);
        // The nearest canvas above the pressed widget decides, and the walk stops there. With
        // ownCanvas at order 10, a press on a canvas at 20 is kept from the dialogue, while one at
        // 10 still counts.
        if (canvas != nullptr) return ownCanvas != nullptr && canvas->sortOrder > ownCanvas->sortOrder;
    }
    return false;
}

void DialogueManager::Update() {
    // Acts only in the frame the first touch begins, so a held finger cannot skip through several
    // lines.
    if (!inDialogue || input_.TouchCount() == 0 || input_.GetTouch(0).phase != engine::TouchPhase::Began) return;
    if (IsForAnotherScreen(input_.GetTouch(0).fingerId)) return;
    // Without lines nothing was shown, so there is nothing to rush, continue or leave.
    const int lineCount = LineCount();
    if (lineCount == 0 || animatedText == nullptr) return;

    if (isReading) {
        // Ends the line at once; its finish runs FinishDialogue before this returns.
        animatedText->RushText();
    } else if (nextDialogue) {
        if (dialogueIndex < 0 || dialogueIndex >= lineCount) return;
        ShowContinueArrow(false);
        animatedText->ReadText(tutorialDino->dialogue->conversationBlock[static_cast<std::size_t>(dialogueIndex)]);
        isReading = true;
        if (listener != nullptr) listener->BeginNextDialogueStep(dialogueIndex);
    } else if (canExit) {
        ShowContinueArrow(false);
        if (listener != nullptr) listener->DialogueComplete();
    }
}

void DialogueManager::FinishDialogue() {
    const int lineCount = LineCount();
    if (lineCount == 0) {
        nextDialogue = false;
    } else if (dialogueIndex < lineCount - 1) {
        if (listener != nullptr) listener->DialogueStepComplete(dialogueIndex);
        nextDialogue = true;
        ++dialogueIndex;
        ShowContinueArrow(true);
    } else {
        // On the last line dialogueIndex stays put, so it never passes the end of the block.
        nextDialogue = false;
        if (canExit) {
            ShowContinueArrow(true);
        } else if (listener != nullptr) {
            // Still reading while the listener hears it: the end comes before isReading is cleared.
            listener->DialogueComplete();
        }
    }
    isReading = false;
}

void DialogueManager::ResetState() {
    if (tutorialDino != nullptr) tutorialDino->Reset();
    ShowContinueArrow(false);
    inDialogue = false;
}

}  // namespace tarvokan
