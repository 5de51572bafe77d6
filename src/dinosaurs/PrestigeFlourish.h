#pragma once

#include <array>

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// A prestige's moment over the menu: a big star punches in, a ring runs out from it, a burst of small
// stars flies off, and the prestige stars (the dinosaur's, or the whole roster's for a prestige of
// all) count up from what they were to what they are now; then it fades. It takes no press.
class PrestigeFlourish final : public engine::Component {
public:
    static constexpr int kBurstStars = 10;
    static constexpr float kCountSeconds = 0.7f;  // the count's run from the old number to the new
    static constexpr float kShowSeconds = 1.9f;   // from the start until it fades
    static constexpr float kFadeSeconds = 0.35f;

    PrestigeFlourish(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    engine::Widget* root = nullptr;
    engine::Image* backdrop = nullptr;
    engine::Image* bigStar = nullptr;
    engine::Image* ring = nullptr;
    std::array<engine::Image*, kBurstStars> burst{};
    engine::Text* title = nullptr;
    engine::Text* countTMP = nullptr;

    void Play(int starsBefore, int starsAfter);
    // The number the count shows now.
    int ShownStars() const { return shown_; }

private:
    void WriteCount(int stars);
    void FadeOut();

    Scene& scene_;
    int shown_ = -1;  // -1 until the first count is written
};

}  // namespace tarvokan
