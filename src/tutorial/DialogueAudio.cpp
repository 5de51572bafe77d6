/*
 * Gives revealed characters a sound: the subscription made on enable sends each one to
 * ReproduceSound, which picks a sound group by Unicode category. Spaces and digits fall in neither
 * category and stay silent.
 */
#include "tutorial/DialogueAudio.h"

#include <unicode/uchar.h>

#include "engine/Audio.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"

namespace tarvokan {

namespace {

constexpr const char* kPunctuationGroup = "DialoguePunctuation";
constexpr const char* kVoiceGroup = "DialogueVoice";

// General categories P* (punctuation) and L* (letters).
bool IsPunctuation(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0; }
bool IsLetter(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0; }

}  // namespace

DialogueAudio::DialogueAudio(engine::SceneObject& owner) : Component(owner) {}

void DialogueAudio::OnEnable() {
    // Checked only on enable, so a text assigned later is not followed until the component is
    // enabled again.
    if (animatedText == nullptr) return;
    revealSubscription_ = animatedText->onTextReveal.Subscribe([this](char32_t c) { ReproduceSound(c); });
}

void DialogueAudio::OnDisable() { revealSubscription_.Reset(); }

void DialogueAudio::ReproduceSound(char32_t c) {
    // Voices that follow the same text all hear the reveal; only the one whose guide the manager
    // holds speaks.
    if (audio == nullptr || dialogueManager == nullptr || tutorialDino == nullptr ||
        dialogueManager->tutorialDino != tutorialDino) {
        return;
    }
    // An empty variation lets the manager pick one; a sound still playing is never cut.
    if (IsPunctuation(c) && !audio->IsPlaying(kPunctuationGroup)) audio->PlaySound(kPunctuationGroup, "", 1.0f);
    // The groups are tested separately, so a letter can sound over a punctuation mark still
    // playing.
    if (IsLetter(c) && !audio->IsPlaying(kVoiceGroup)) audio->PlaySound(kVoiceGroup, "", 1.0f);
}

}  // namespace tarvokan
