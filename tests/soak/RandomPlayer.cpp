/*
 * Plays a headless game with random pointer, key and focus input, one Act call before each frame.
 * Act first counts down any time away, which does not stop play, then carries on the gesture under
 * way, then waits out the idle gap; only after those does StartAction roll for something new.
 * Presses go through Begin, whose stored start, offset and length later Act calls use to move and
 * release the pointer, so one gesture ends before the next begins. Button taps need RefreshWidgets
 * to have run first.
 */
#include "soak/RandomPlayer.h"

#include <algorithm>
#include <array>

#include "engine/Widget.h"

namespace tarvokan::soak {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The world part of the canvas, where taps reach the gym room or the arena.
constexpr float kWorldTop = 320.0f;
constexpr float kWorldBottom = 1260.0f;
constexpr std::array<engine::Key, 6> kKeys = {engine::Key::G, engine::Key::F, engine::Key::E,
                                              engine::Key::B, engine::Key::M, engine::Key::Escape};

bool IsControl(const engine::Widget* widget) {
    return widget != nullptr && (widget->Kind() == engine::WidgetKind::Button || widget->Kind() == engine::WidgetKind::Toggle);
}

}  // namespace

// Keeps paths, not widget pointers, since a widget may be gone when one is picked; StartAction
// looks each path up again, and IsControl turns away a null result.
void RandomPlayer::RefreshWidgets() {
    paths_.clear();
    for (std::string& path : game_.scene().widgetPaths.ListExisting(*game_.scene().ui)) {
        if (IsControl(game_.scene().widgetPaths.Find(path))) paths_.push_back(std::move(path));
    }
}

int RandomPlayer::Frames(float minSeconds, float maxSeconds) {
    std::uniform_real_distribution<float> seconds(minSeconds, maxSeconds);
    return std::max(1, static_cast<int>(seconds(random_) / kFrameSeconds));
}

void RandomPlayer::Begin(Gesture gesture, glm::vec2 point, int frames, glm::vec2 offset) {
    gesture_ = gesture;
    gestureFrames_ = 0;
    gestureLength_ = frames;
    gestureStart_ = point;
    gestureOffset_ = offset;
    game_.Press(point);
}

void RandomPlayer::Act() {
    if (awayFrames_ > 0 && --awayFrames_ == 0) {
        if (awayIsPause_) {
            game_.scene().OnApplicationPause(false);
        } else {
            game_.scene().OnApplicationFocus(true);
        }
    }
    if (gesture_ != Gesture::None) {
        ++gestureFrames_;
        // A tap has length 1, so the Act after its press releases it.
        if (gestureFrames_ >= gestureLength_) {
            game_.Release();
            gesture_ = Gesture::None;
        } else if (gesture_ == Gesture::Drag) {
            // The last step releases without moving: with a length of 12, the final move is at
            // 11/12 of the offset.
            const float done = static_cast<float>(gestureFrames_) / static_cast<float>(gestureLength_);
            game_.MovePointer(gestureStart_ + gestureOffset_ * done);
        }
        return;
    }
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    StartAction();
    // This gap starts to run down only once the gesture just begun has ended, because Act returns
    // earlier while one is under way.
    idleFrames_ = Frames(0.2f, 3.0f);
}

void RandomPlayer::StartAction() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> x(60.0f, 1020.0f);
    std::uniform_real_distribution<float> worldY(kWorldTop, kWorldBottom);
    // One roll decides everything below: with a tappable card up, a roll under 0.5 closes it, so
    // any roll that goes on is 0.5 or more and passes over the widget branch.
    const float roll = unit(random_);
    // A card over everything is closed most of the time, as a player would.
    for (const char* card : {"adCard.closeButton", "awayCard.closeButton", "reviewPrompt.notNowButton"}) {
        const engine::Widget* close = game_.Shown(card);
        if (game_.CanTap(close) && roll < 0.5f) {
            Begin(Gesture::Tap, close->CanvasRect().Center(), 1);
            return;
        }
    }
    if (roll < 0.40f) {
        // Any usable button or toggle: upgrades, the menu, hatching, battles, potions, prestige, settings.
        std::vector<const engine::Widget*> usable;
        for (const std::string& path : paths_) {
            const engine::Widget* widget = game_.scene().widgetPaths.Find(path);
            if (IsControl(widget) && game_.CanTap(widget)) usable.push_back(widget);
        }
        // With an empty list, size() - 1 would wrap round to a huge index.
        if (usable.empty()) return;
        std::uniform_int_distribution<std::size_t> pick(0, usable.size() - 1);
        Begin(Gesture::Tap, usable[pick(random_)]->CanvasRect().Center(), 1);
    } else if (roll < 0.70f) {
        Begin(Gesture::Tap, {x(random_), worldY(random_)}, 1);  // the gym floor, the arena, an egg
    } else if (roll < 0.78f) {
        Begin(Gesture::Hold, {x(random_), std::uniform_real_distribution<float>(kWorldTop, 1800.0f)(random_)},
              Frames(0.3f, 1.5f));
    } else if (roll < 0.84f) {
        const glm::vec2 from(x(random_), worldY(random_));
        Begin(Gesture::Drag, from, Frames(0.2f, 1.0f), glm::vec2(x(random_), worldY(random_)) - from);
    } else if (roll < 0.90f) {
        std::uniform_int_distribution<std::size_t> pick(0, kKeys.size() - 1);
        game_.PressKey(kKeys[pick(random_)]);
    } else if (roll < 0.93f && awayFrames_ == 0) {
        // Away for a moment or a while; the game keeps running its frames meanwhile, as a desktop window does.
        awayIsPause_ = unit(random_) < 0.3f;
        if (awayIsPause_) {
            game_.scene().OnApplicationPause(true);
        } else {
            game_.scene().OnApplicationFocus(false);
        }
        // Counted down from the next Act on; until it reaches 0, the awayFrames_ test keeps a
        // second leave from starting, so awayIsPause_ still matches the way out.
        awayFrames_ = Frames(0.5f, 60.0f);
    }
}

}  // namespace tarvokan::soak
