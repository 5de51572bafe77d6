#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/CameraShaker.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueAudio.h"
#include "tutorial/DialogueData.h"
#include "tutorial/DialogueListener.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialDino.h"

namespace tarvokan::testing {

// Hears the dialogue as the tutorial would, and notes whether a line was still being read when the
// dialogue ended.
class RecordingListener final : public DialogueListener {
public:
    void BeginNextDialogueStep(int stepNum) override { calls.push_back("begin " + std::to_string(stepNum)); }
    void DialogueStepComplete(int stepNum) override { calls.push_back("step " + std::to_string(stepNum)); }
    void DialogueComplete() override {
        calls.push_back("complete");
        if (manager != nullptr) readingAtComplete.push_back(manager->isReading);
    }

    const DialogueManager* manager = nullptr;
    std::vector<std::string> calls;
    std::vector<bool> readingAtComplete;
};

// The speech bubble, the guide and its voice wired as the scene wires them, without the rest of the
// game. Frames run in the scene's order: input, the dialogue's tap, then the reveal.
class DialogueRig {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    DialogueRig() {
        line = &canvas.AddChild<engine::Text>("dialogueManager.animatedText");
        animated = &line->AddComponent<AnimatedText>(*line, &clock);
        arrow = &canvas.AddChild<engine::SceneObject>("dialogueManager.continueArrow");
        arrow->SetActive(false);
        manager = &canvas.AddComponent<DialogueManager>(input);

        guideObject = &canvas.AddChild<engine::SceneObject>("guide");
        guide = &guideObject->AddComponent<TutorialDino>();
        const char* faceNames[kEmotionCount] = {"happy", "surprised", "wince"};
        for (int i = 0; i < kEmotionCount; ++i) {
            faces[static_cast<std::size_t>(i)] = &guideObject->AddChild<engine::SceneObject>(faceNames[i]);
            faces[static_cast<std::size_t>(i)]->SetActive(i == 0);
        }
        sparkle = &guideObject->AddChild<engine::ParticleSystem>("sparkle");
        rain = &guideObject->AddChild<engine::ParticleSystem>("rain");
        sparkle->SetActive(false);
        rain->SetActive(false);
        voice = &guideObject->AddComponent<DialogueAudio>();

        manager->animatedText = animated;
        manager->tutorialDino = guide;
        manager->continueArrow = arrow;
        manager->listener = &listener;
        guide->dialogue = &data;
        guide->animatedText = animated;
        guide->dinoImage = guideObject;
        guide->emotionSprites = {faces[0], faces[1], faces[2]};
        guide->emotionParticles = {sparkle, rain};
        guide->shaker = &shaker;
        guide->audio = &audio;
        guide->dialogueManager = manager;
        voice->tutorialDino = guide;
        voice->animatedText = animated;
        voice->dialogueManager = manager;
        voice->audio = &audio;
        listener.manager = manager;

        registry.EnableAll();
    }
    ~DialogueRig() { registry.DisableAll(); }
    DialogueRig(const DialogueRig&) = delete;
    DialogueRig& operator=(const DialogueRig&) = delete;

    // One frame; `pressed` holds the mouse button (a touch begins in the first frame it is held).
    void Frame(bool pressed = false) {
        input.BeginFrame();
        input.SetMouseButton(0, pressed);
        input.MirrorMouseAsTouch();
        clock.Advance(kStep);
        audio.Advance(kStep);
        manager->Update();
        animated->Update(clock.DeltaTime());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // A press and a release, one frame each.
    void Tap() {
        Frame(true);
        Frame(false);
    }
    // Frames until no line is being revealed, at most ten seconds of them.
    void RunUntilShown() {
        for (int i = 0; i < 600 && animated->IsRevealing(); ++i) Frame();
    }
    int ShownFace() const {
        int shown = -1;
        for (int i = 0; i < kEmotionCount; ++i) {
            if (!faces[static_cast<std::size_t>(i)]->ActiveSelf()) continue;
            if (shown != -1) return -2;  // more than one face
            shown = i;
        }
        return shown;
    }

    engine::ObjectRegistry registry;
    engine::Clock clock;
    engine::Input input;
    engine::RecordingAudio audio;
    engine::Random random{7};
    engine::CameraShaker shaker{random};
    RecordingListener listener;
    DialogueData data;

    engine::SceneObject canvas{registry, "tutorialCanvas"};
    engine::Text* line = nullptr;
    AnimatedText* animated = nullptr;
    engine::SceneObject* arrow = nullptr;
    DialogueManager* manager = nullptr;
    engine::SceneObject* guideObject = nullptr;
    TutorialDino* guide = nullptr;
    std::array<engine::SceneObject*, kEmotionCount> faces{};
    engine::ParticleSystem* sparkle = nullptr;
    engine::ParticleSystem* rain = nullptr;
    DialogueAudio* voice = nullptr;
};

}  // namespace tarvokan::testing
