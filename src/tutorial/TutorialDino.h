#pragma once

#include <array>
#include <string_view>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "tutorial/Emotion.h"

namespace tarvokan {

namespace engine {
class AudioManager;
class CameraShaker;
class ParticleSystem;
}  // namespace engine

class AnimatedText;
class DialogueManager;
struct DialogueData;

// The guide who speaks the tutorial: its picture, its three faces and its effects. It follows the
// speech bubble's emotion and action tags; every handler does nothing unless this guide is the one the
// dialogue manager plays.
class TutorialDino final : public engine::Component {
public:
    static constexpr int kSparkle = 0;  // index into emotionParticles of the "sparkle" action
    static constexpr int kRain = 1;  // index into emotionParticles of the "rain" action

    explicit TutorialDino(engine::SceneObject& owner);

    // The dialogue being played; set by the tutorial.
    const DialogueData* dialogue = nullptr;
    // The speech-bubble text whose tags this guide follows (the dialogue manager's).
    AnimatedText* animatedText = nullptr;
    // The guide's picture.
    engine::SceneObject* dinoImage = nullptr;
    // One face per Emotion, by its value; face 0 (happy) is the resting face. Exactly one is shown.
    std::array<engine::SceneObject*, kEmotionCount> emotionSprites{};
    // kSparkle and kRain.
    std::array<engine::ParticleSystem*, 2> emotionParticles{};
    engine::CameraShaker* shaker = nullptr;
    engine::AudioManager* audio = nullptr;
    const DialogueManager* dialogueManager = nullptr;

    void EmotionChanger(Emotion e);
    // "shake" shakes the camera; "sparkle" and "rain" play their effect and sound; others do nothing.
    void SetAction(std::string_view action);
    void PlayParticle(std::string_view x);
    // Back to the resting face.
    void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsPlayedGuide() const;
    void ShowFace(int index);

    engine::Subscription emotionSubscription_;
    engine::Subscription actionSubscription_;
};

}  // namespace tarvokan
