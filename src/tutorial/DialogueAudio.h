#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

namespace engine {
class AudioManager;
}  // namespace engine

class AnimatedText;
class DialogueManager;
class TutorialDino;

// The guide's voice: a short sound for each revealed letter and each punctuation mark (Unicode
// classes, so accented letters speak too), never cutting a sound of the same kind still playing.
class DialogueAudio final : public engine::Component {
public:
    explicit DialogueAudio(engine::SceneObject& owner);

    // The guide on the same object; the voice speaks only while it is the one being played.
    TutorialDino* tutorialDino = nullptr;
    // The speech-bubble text whose reveal this voice follows (the dialogue manager's).
    AnimatedText* animatedText = nullptr;
    const DialogueManager* dialogueManager = nullptr;
    engine::AudioManager* audio = nullptr;

    void ReproduceSound(char32_t c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription revealSubscription_;
};

}  // namespace tarvokan
