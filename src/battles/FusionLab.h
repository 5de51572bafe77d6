#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Fuser;
class Dinosaur;
class DragNDrop;

// The showcase's answers to what the fusion steps leave open: a DNA vial dropped on the super T-rex is
// poured in (it goes, and the next fusion step plays as a press of SPACE would), one dropped anywhere
// else slides back to its place; BATTLE! makes the fused T-rex roar and stamp, with a line of its own;
// and the hint stops asking for a drag once no vial is left to drag.
class FusionLab final : public engine::Behaviour {
public:
    static constexpr float kReturnSeconds = 0.25f;
    static constexpr int kVials = 2;

    FusionLab(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    Fuser* fuser = nullptr;
    Dinosaur* superTrex = nullptr;
    std::array<DragNDrop*, kVials> vials{};
    engine::Button* battleButton = nullptr;
    engine::Text* hint = nullptr;
    std::string dragHint;  // while a vial can still be dragged
    std::string keyHint;   // once none can
    std::string battleLine;  // the status line after BATTLE!

    void Update(float deltaTime) override;
    // True when this canvas point lies on the super T-rex as it is drawn now.
    bool IsOnSuperTrex(glm::vec2 canvasPoint) const;
    void OnBattlePressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Dropped(DragNDrop& vial, glm::vec3 home);

    Scene& scene_;
    std::array<glm::vec3, kVials> homes_{};  // each vial's local position as built
    std::array<bool, kVials> dragging_{};
    bool homesKept_ = false;
    int hintShown_ = -1;  // 1: the drag hint, 0: the key hint, -1: neither yet
    engine::Subscription battleSubscription_;
};

}  // namespace tarvokan
