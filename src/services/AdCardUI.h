#pragma once

#include <cstddef>

#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Widget.h"
#include "services/AdProvider.h"

namespace tarvokan {

class Scene;

// The house interstitial: a full-screen card in a dinosaur's rarity colour with its figure and a tip
// or feature of the game, the authored cards in rotation. The close button comes after kCloseDelay,
// its ring filling meanwhile. While the card is up it takes every tap, from the widgets and the world.
class AdCardUI final : public engine::Component, public AdView {
public:
    static constexpr float kCloseDelay = 2.0f;  // game seconds before the close button appears
    static constexpr float kPopSeconds = 0.25f;

    AdCardUI(engine::SceneObject& owner, Scene& scene);

    engine::Canvas* canvas = nullptr;
    // Full screen in the rarity's colour; catches every tap the card's own widgets do not.
    engine::Image* background = nullptr;
    // Holds everything but the background, for the pop as the card opens.
    engine::Widget* content = nullptr;
    engine::Image* glow = nullptr;
    // Drawn by DinoSelectUI::ShowPortrait.
    engine::Image* dinoImage = nullptr;
    engine::Text* titleTMP = nullptr;
    engine::Text* tipTMP = nullptr;
    // Fills clockwise while the close button waits.
    engine::Image* closeRing = nullptr;
    engine::Button* closeButton = nullptr;

    void Open() override;
    bool IsOpen() const { return canvas != nullptr && canvas->enabled; }
    bool IsCloseButtonShown() const { return closeButton != nullptr && closeButton->ActiveSelf(); }
    // Index in the content's cards of the card the next Open shows.
    std::size_t NextCardIndex() const { return nextCard_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCloseButton();
    void OnCloseClicked();

    Scene& scene_;
    std::size_t nextCard_ = 0;  // index into the content's cards of the next one shown, wrapping round
    engine::TweenHandle waitTween_{};
    engine::Subscription closeSubscription_;
};

}  // namespace tarvokan
