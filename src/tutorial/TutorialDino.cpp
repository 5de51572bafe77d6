/*
 * Lets the guide act out the tags met while its dialogue is revealed. Enabling it subscribes to
 * the speech bubble's emotion and action events: an emotion switches the face, an action goes
 * either to the camera shaker or to a particle effect and its sound. A face, effect, shaker or
 * audio manager that is null is left out without stopping the rest.
 */
#include "tutorial/TutorialDino.h"

#include "engine/Audio.h"
#include "engine/CameraShaker.h"
#include "engine/ParticleSystem.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"

namespace tarvokan {

namespace {

// The one-off shake of a "shake" action.
constexpr float kShakeMagnitude = 2.0f;
constexpr float kShakeRoughness = 4.0f;  // noise cycles a second
constexpr float kShakeFadeInSeconds = 0.1f;
constexpr float kShakeFadeOutSeconds = 1.0f;

}  // namespace

TutorialDino::TutorialDino(engine::SceneObject& owner) : Component(owner) {}

void TutorialDino::OnEnable() {
    // animatedText has to be set before the component is enabled; otherwise no tag is heard until
    // it is enabled again.
    if (animatedText == nullptr) return;
    emotionSubscription_ = animatedText->onEmotionChange.Subscribe([this](Emotion e) { EmotionChanger(e); });
    actionSubscription_ = animatedText->onAction.Subscribe([this](std::string_view action) { SetAction(action); });
}

void TutorialDino::OnDisable() {
    // The handlers capture this, so they are dropped while the guide is disabled.
    emotionSubscription_.Reset();
    actionSubscription_.Reset();
}

bool TutorialDino::IsPlayedGuide() const { return dialogueManager != nullptr && dialogueManager->tutorialDino == this; }

void TutorialDino::ShowFace(int index) {
    for (int i = 0; i < kEmotionCount; ++i) {
        engine::SceneObject* face = emotionSprites[static_cast<std::size_t>(i)];
        // Every face is set, not just the chosen one, so the old face goes off: surprised (1)
        // hides faces 0 and 2.
        if (face != nullptr) face->SetActive(i == index);
    }
}

void TutorialDino::EmotionChanger(Emotion e) {
    if (!IsPlayedGuide()) return;
    ShowFace(static_cast<int>(e));
}

void TutorialDino::SetAction(std::string_view action) {
    if (!IsPlayedGuide()) return;
    if (action == "shake") {
        if (shaker != nullptr)
            shaker->ShakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeInSeconds, kShakeFadeOutSeconds);
        return;
    }
    PlayParticle(action);
    if (audio == nullptr) return;
    if (action == "sparkle") audio->PlaySound("DialogueMisc", "Sparkle", 1.0f);
    if (action == "rain") audio->PlaySound("DialogueMisc", "Rain", 1.0f);
}

void TutorialDino::PlayParticle(std::string_view x) {
    if (!IsPlayedGuide()) return;
    engine::ParticleSystem* effect = nullptr;
    if (x == "sparkle") effect = emotionParticles[kSparkle];
    if (x == "rain") effect = emotionParticles[kRain];
    if (effect == nullptr) return;
    effect->SetActive(true);
    // Switching on an effect that is already on shows nothing new, so it is also played: the second
    // sparkle of a dialogue bursts like the first.
    effect->Play();
}

void TutorialDino::Reset() {
    if (!IsPlayedGuide()) return;
    ShowFace(static_cast<int>(Emotion::happy));
}

}  // namespace tarvokan
