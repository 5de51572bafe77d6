#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan {

namespace engine {
class WorldParticles;
}  // namespace engine

class Scene;
class Dinosaur;
class CameraShake;

// How an indicator light looks.
struct Picture {
    engine::Shape shape = engine::Shape::Circle;
    engine::Color color{};
};

// The fusion showcase: each press of the space key plays the next step of fusing the DNA of two
// dinosaurs into a super T-rex, one second a step, with sparks and glow, status texts, two indicator
// lights and the T-rex's animation triggers. A press while a fusion runs starts another beside it.
class Fuser final : public engine::Behaviour {
public:
    static constexpr float kStepSeconds = 1.0f;

    Fuser(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    Dinosaur* superTrex = nullptr;
    std::vector<engine::Widget*> dinosaurSelectors;
    engine::SceneObject* stego = nullptr;
    engine::SceneObject* tric = nullptr;
    engine::SceneObject* spines = nullptr;
    engine::SceneObject* tail = nullptr;
    engine::SceneObject* horns = nullptr;
    engine::Widget* battleButton = nullptr;
    engine::SceneObject* crack = nullptr;
    engine::SceneObject* impact = nullptr;
    engine::SceneObject* speed = nullptr;
    engine::Text* computerText = nullptr;
    int fusesComplete = 0;  // finished fusions, 0 to 2 in a showcase (more presses do not add)
    engine::WorldParticles* electrify = nullptr;
    engine::WorldParticles* glow = nullptr;
    CameraShake* shaker = nullptr;
    Picture green;
    engine::Image* red1 = nullptr;
    engine::Image* red2 = nullptr;

    // Reads the space key.
    void Update(float deltaTime) override;
    // What a press of the space key does: the next fusion, or once both are done the battle button.
    void Press();
    void Fuse();
    void DisableDinoSelectors();
    // The T-rex's landing, called by its animation: the impact and the crack show and the view shakes.
    void StartImpact();

protected:
    void OnEnable() override;

private:
    void FuseFirst();
    void FuseLater();
    void Light(engine::Image* light) const;
    void FinishFusion(const char* trigger, bool finalFusion);

    Scene& scene_;
    bool started_ = false;
};

}  // namespace tarvokan
