#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "gyms/GymManager.h"
#include "ui/TopPanelCloser.h"

namespace tarvokan {

namespace {

// Canvas points tried, in turn, for a tap of the world: the open floor of the gym and the middle of the
// arena, between the HUD's panels.
constexpr glm::vec2 kGymProbes[] = {{540.0f, 820.0f}, {540.0f, 1000.0f}, {300.0f, 900.0f}, {780.0f, 900.0f}};
constexpr glm::vec2 kBattleProbes[] = {{540.0f, 860.0f}, {540.0f, 1040.0f}, {540.0f, 700.0f}};
// Where A touches when nothing takes the focus (a line of the guide over a darkened screen): the
// middle, which any dialogue hears.
constexpr glm::vec2 kNeutralPoint{540.0f, 960.0f};
constexpr float kPulsePeriod = 1.2f;  // seconds of one breath of the highlight
constexpr float kPulseDepth = 5.0f;   // canvas units the frame grows and shrinks by

// The gap between [a0, a1] and [b0, b1], 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

bool BlocksWorld(const engine::Widget* hit) { return hit != nullptr && hit->blocksWorld; }

engine::ScrollView* ScrollViewHolding(engine::Widget* widget) {
    for (engine::SceneObject* object = widget; object != nullptr; object = object->Parent()) {
        engine::Widget* holder = object->AsWidget();
        if (holder != nullptr && holder->Kind() == engine::WidgetKind::ScrollView) {
            return static_cast<engine::ScrollView*>(holder);
        }
    }
    return nullptr;
}

// The first scroll view in the tree that is active on an enabled canvas, or null.
engine::Widget* FirstShownList(engine::Widget& widget) {
    if (!widget.ActiveSelf()) return nullptr;
    if (widget.Kind() == engine::WidgetKind::Canvas && !static_cast<const engine::Canvas&>(widget).enabled) return nullptr;
    if (widget.Kind() == engine::WidgetKind::ScrollView) return &widget;
    for (const auto& child : widget.Children()) {
        engine::Widget* childWidget = child->AsWidget();
        if (childWidget == nullptr) continue;
        if (engine::Widget* list = FirstShownList(*childWidget)) return list;
    }
    return nullptr;
}

}  // namespace

void PadFrame::Add(const PadFrame& other) {
    moveX = std::clamp(moveX + other.moveX, -1, 1);
    moveY = std::clamp(moveY + other.moveY, -1, 1);
    pressDown = pressDown || other.pressDown;
    pressUp = pressUp || other.pressUp;
    pressCanceled = pressCanceled || other.pressCanceled;
    back = back || other.back;
    scroll += other.scroll;
}

int PickInDirection(const engine::Rect* rects, int count, const engine::Rect& from, int dx, int dy) {
    const glm::vec2 origin = from.Center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const engine::Rect& rect = rects[i];
        const glm::vec2 offset = rect.Center() - origin;
        const float ahead = dx != 0 ? offset.x * static_cast<float>(dx) : offset.y * static_cast<float>(dy);
        // Only what lies clearly on that side: the control itself, and one beside it, are not a step.
        if (ahead < 1.0f) continue;
        const float sideways = dx != 0 ? Gap(from.y, from.y + from.h, rect.y, rect.y + rect.h)
                                       : Gap(from.x, from.x + from.w, rect.x, rect.x + rect.w);
        const float score = ahead + 3.0f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

int PickNearest(const engine::Rect* rects, int count, glm::vec2 point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const glm::vec2 offset = rects[i].Center() - point;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

FocusNavigator::FocusNavigator(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

engine::Widget* FocusNavigator::FocusedControl() const {
    if (focused_ == nullptr || scene_.registry.Find(focusedId_) != focused_) return nullptr;
    return focused_;
}

bool FocusNavigator::IsTarget(engine::Widget& widget) const {
    // A locked control still takes the focus, as it takes a finger: it shows itself locked, and a gym
    // card the stash cannot pay still explains itself while A holds it.
    switch (widget.Kind()) {
    case engine::WidgetKind::Button:
        if (!static_cast<const engine::Button&>(widget).takesFocus) return false;
        break;
    case engine::WidgetKind::Toggle: break;
    default: return false;
    }
    // What a tap on its middle reaches, and nothing else: not under a panel, a card or the darkening.
    return scene_.uiEvents->HitTest(widget.CanvasRect().Center()) == &widget;
}

void FocusNavigator::CollectIn(engine::Widget& widget) {
    if (!widget.ActiveSelf()) return;
    if (widget.Kind() == engine::WidgetKind::Canvas && !static_cast<const engine::Canvas&>(widget).enabled) return;
    if (targetCount_ < kMaxTargets && IsTarget(widget)) {
        const engine::Rect rect = widget.CanvasRect();
        targets_[static_cast<std::size_t>(targetCount_++)] = Target{&widget, rect, rect.Center()};
    }
    for (const auto& child : widget.Children()) {
        if (engine::Widget* childWidget = child->AsWidget()) CollectIn(*childWidget);
    }
}

bool FocusNavigator::FindWorldPoint(glm::vec2& point) const {
    const engine::Camera* camera = nullptr;
    std::uint32_t layer = 0;
    const glm::vec2* probes = nullptr;
    std::size_t probeCount = 0;
    const BattleManager* battle = scene_.battleManager;
    if (battle != nullptr && battle->isBattling && battle->battleCam != nullptr && battle->battleCam->enabled) {
        camera = battle->battleCam;
        layer = battle->battleLayer;
        probes = kBattleProbes;
        probeCount = std::size(kBattleProbes);
    } else if (scene_.gameplayManager->GetGymStatus() && scene_.gymManager->mainCamera != nullptr) {
        camera = scene_.gymManager->mainCamera;
        layer = scene_.gymManager->gymLayer;
        probes = kGymProbes;
        probeCount = std::size(kGymProbes);
    } else {
        return false;
    }
    for (std::size_t i = 0; i < probeCount; ++i) {
        // The tutorial's darkening keeps taps from the widgets only; the floor and the arena hear them.
        if (BlocksWorld(scene_.uiEvents->HitTest(probes[i]))) continue;
        if (!scene_.gameplayManager->HitsWorld(*camera, probes[i], layer)) continue;
        point = probes[i];
        return true;
    }
    return false;
}

void FocusNavigator::CollectTargets() {
    targetCount_ = 0;
    CollectIn(*scene_.ui);
    glm::vec2 world{0.0f};
    if (targetCount_ < kMaxTargets && FindWorldPoint(world)) {
        const float half = kWorldTargetSide / 2.0f;
        targets_[static_cast<std::size_t>(targetCount_++)] =
            Target{nullptr, engine::Rect{world.x - half, world.y - half, kWorldTargetSide, kWorldTargetSide}, world};
    }
    for (int i = 0; i < targetCount_; ++i) rects_[static_cast<std::size_t>(i)] = targets_[static_cast<std::size_t>(i)].rect;
}

namespace {

// How round a control's corners are drawn, in canvas units; a world target is framed as a circle.
float CornerOf(const engine::Widget* widget, const engine::Rect& rect) {
    const float roundest = 0.5f * std::min(rect.w, rect.h);
    if (widget == nullptr) return roundest;
    if (widget->Kind() == engine::WidgetKind::Toggle) return roundest;
    const auto* image = dynamic_cast<const engine::Image*>(widget);
    if (image == nullptr) return 0.0f;
    switch (image->shape) {
    case engine::Shape::RoundedRectangle: return std::min(image->cornerRadius * image->WorldScale().x, roundest);
    case engine::Shape::Rectangle: return 0.0f;
    default: return roundest;
    }
}

}  // namespace

void FocusNavigator::FocusOn(const Target& target) {
    focusCorner_ = CornerOf(target.widget, target.rect);
    focused_ = target.widget;
    focusedId_ = target.widget != nullptr ? target.widget->Id() : engine::ObjectId{};
    onWorld_ = target.widget == nullptr;
    focusRect_ = target.rect;
    focusPoint_ = target.point;
    lastPoint_ = target.point;
}

void FocusNavigator::FocusOnWorld(glm::vec2 point) {
    const float half = kWorldTargetSide / 2.0f;
    FocusOn(Target{nullptr, engine::Rect{point.x - half, point.y - half, kWorldTargetSide, kWorldTargetSide}, point});
}

bool FocusNavigator::FocusStillHolds() {
    if (onWorld_) {
        glm::vec2 world{0.0f};
        if (!FindWorldPoint(world)) return false;
        if (world != focusPoint_) FocusOnWorld(world);
        return true;
    }
    engine::Widget* control = FocusedControl();
    if (control == nullptr || !IsShownOnScreen(*control) || !IsTarget(*control)) return false;
    // It may have moved (a list scrolled, a panel slid in) or grown (a press's punch).
    focusRect_ = control->CanvasRect();
    focusCorner_ = CornerOf(control, focusRect_);
    focusPoint_ = focusRect_.Center();
    lastPoint_ = focusPoint_;
    return true;
}

void FocusNavigator::Refocus() {
    CollectTargets();
    focused_ = nullptr;
    focusedId_ = engine::ObjectId{};
    onWorld_ = false;
    if (targetCount_ == 0) return;
    // A battle is played on the arena: the focus lands there first.
    const bool battling = scene_.battleManager != nullptr && scene_.battleManager->isBattling;
    const Target& world = targets_[static_cast<std::size_t>(targetCount_ - 1)];
    if (battling && world.widget == nullptr) {
        FocusOn(world);
        return;
    }
    const int nearest = PickNearest(rects_.data(), targetCount_, lastPoint_);
    FocusOn(targets_[static_cast<std::size_t>(nearest)]);
}

bool FocusNavigator::FindScrollPoint(glm::vec2& point) {
    // The list the focus is in, else the first list on screen that a tap on its middle reaches.
    if (engine::Widget* control = FocusedControl()) {
        if (ScrollViewHolding(control) != nullptr) {
            point = focusPoint_;
            return true;
        }
    }
    engine::Widget* list = FirstShownList(*scene_.ui);
    if (list == nullptr) return false;
    const glm::vec2 middle = list->CanvasRect().Center();
    if (ScrollViewHolding(scene_.uiEvents->HitTest(middle)) != list) return false;
    point = middle;
    return true;
}

void FocusNavigator::Move(int dx, int dy, engine::Input& input) {
    CollectTargets();
    if (!HasFocus() || targetCount_ == 0) {
        Refocus();
        return;
    }
    // Both at once: the larger step wins; a diagonal stick goes the way it leans most, one way.
    if (dx != 0 && dy != 0) dx = 0;
    const int next = PickInDirection(rects_.data(), targetCount_, focusRect_, dx, dy);
    if (next >= 0) {
        FocusOn(targets_[static_cast<std::size_t>(next)]);
        return;
    }
    // Past the last entry shown of a list: the list moves on by a notch, and the focus follows it.
    engine::Widget* control = FocusedControl();
    engine::ScrollView* list = control != nullptr ? ScrollViewHolding(control) : nullptr;
    if (list != nullptr && dy != 0 && !input.GetMouseButton(0)) {
        input.SetMousePosition(focusPoint_);
        input.SetScrollDelta(input.ScrollDelta() - static_cast<float>(dy));
    }
}

void FocusNavigator::Apply(engine::Input& input) {
    const PadFrame pad = queued_;
    queued_ = PadFrame{};
    if (releasePending_) {
        input.SetMousePosition(pressPoint_);
        input.SetMouseButton(0, false);
        releasePending_ = false;
        pressing_ = false;
    }
    // The player's own mouse: its press takes over from the controller and hides the highlight.
    const bool mouseHeld = input.GetMouseButton(0) && !pressing_;
    if (input.GetMouseButtonDown(0) && !pressing_) {
        active_ = false;
        HideHighlight();
    }
    if (!pad.Any()) return;
    const bool wasActive = active_;
    active_ = true;
    if (pad.back) input.PressKey(engine::Key::Escape);
    if ((pad.moveX != 0 || pad.moveY != 0) && !pressing_) {
        // The first touch of the stick shows where the focus is before it moves it.
        if (!wasActive || !FocusStillHolds()) {
            Refocus();
        } else {
            Move(pad.moveX, pad.moveY, input);
        }
    }
    glm::vec2 wheelAt{0.0f};
    if (pad.scroll != 0.0f && !mouseHeld && !pressing_ && FindScrollPoint(wheelAt)) {
        input.SetMousePosition(wheelAt);
        input.SetScrollDelta(input.ScrollDelta() + pad.scroll);
    }
    bool pressedNow = false;
    if (pad.pressDown && !pressing_ && !mouseHeld) {
        if (!FocusStillHolds()) Refocus();
    }
    // The first press shows where the focus is; only a press the player can see the aim of presses.
    if (pad.pressDown && !pressing_ && !mouseHeld && (wasActive || !HasFocus())) {
        pressPoint_ = HasFocus() ? focusPoint_ : kNeutralPoint;
        pressedControl_ = FocusedControl() != nullptr;
        input.SetMousePosition(pressPoint_);
        input.SetMouseButton(0, true);
        pressing_ = true;
        pressedNow = true;
    }
    if (pad.pressCanceled && pressing_ && !pressedNow) {
        // A finger that slid off before it lifted: past the drag distance a touch never clicks, and
        // sideways it scrolls no list. A press of the world or mid-screen just ends where it was.
        glm::vec2 off = pressPoint_;
        if (pressedControl_) {
            const float slide = engine::UiEventSystem::kDragThreshold + 1.0f;
            off.x += off.x + slide < engine::kCanvasWidth ? slide : -slide;
        }
        input.SetMousePosition(off);
        input.SetMouseButton(0, false);
        pressing_ = false;
    }
    if ((pad.pressUp || pad.pressCanceled) && pressing_) {
        if (pressedNow) {
            // Down and up in one frame would never be seen as a touch: the release waits a frame.
            releasePending_ = true;
        } else {
            input.SetMousePosition(pressPoint_);
            input.SetMouseButton(0, false);
            pressing_ = false;
        }
    }
}

void FocusNavigator::Refresh(float unscaledDelta) {
    if (!active_) return;
    pulseSeconds_ = std::fmod(pulseSeconds_ + unscaledDelta, kPulsePeriod);
    // As a fight begins the focus goes to the arena, wherever it rested while the battle screen came in.
    const bool battling = scene_.battleManager != nullptr && scene_.battleManager->isBattling;
    if (battling && !wasBattling_) {
        glm::vec2 world{0.0f};
        if (FindWorldPoint(world)) FocusOnWorld(world);
    }
    wasBattling_ = battling;
    if (!FocusStillHolds()) Refocus();
    if (HasFocus()) {
        PlaceHighlight();
    } else {
        HideHighlight();
    }
}

void FocusNavigator::PlaceStroke(Stroke& stroke, glm::vec2 half, float radius, float thickness) {
    const glm::vec2 straight = half - glm::vec2(radius);  // half of each side's straight run
    const glm::vec2 sidePositions[4] = {{0.0f, -half.y}, {0.0f, half.y}, {-half.x, 0.0f}, {half.x, 0.0f}};
    const glm::vec2 sideSizes[4] = {{2.0f * straight.x, thickness},
                                    {2.0f * straight.x, thickness},
                                    {thickness, 2.0f * straight.y},
                                    {thickness, 2.0f * straight.y}};
    // Quarter rings from the left round to the top, and on clockwise.
    const glm::vec2 cornerPositions[4] = {
        {-straight.x, -straight.y}, {straight.x, -straight.y}, {straight.x, straight.y}, {-straight.x, straight.y}};
    // Each a little more than a quarter, so its soft ends lie over the sides it joins.
    const float cornerOrigins[4] = {268.0f, -2.0f, 88.0f, 178.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        if (engine::Image* side = stroke.sides[i]) {
            side->localPosition = glm::vec3(sidePositions[i], 0.0f);
            side->size = sideSizes[i];
        }
        if (engine::Image* corner = stroke.corners[i]) {
            corner->localPosition = glm::vec3(cornerPositions[i], 0.0f);
            corner->size = glm::vec2(2.0f * radius + thickness);
            corner->thickness = thickness;
            corner->fillOrigin = cornerOrigins[i];
        }
    }
}

void FocusNavigator::PlaceHighlight() {
    if (highlight == nullptr) return;
    highlight->SetActive(true);
    const float breath = kPulseDepth * 0.5f * (1.0f - std::cos(2.0f * 3.14159265f * pulseSeconds_ / kPulsePeriod));
    const float gap = kPadding + breath;
    // The line runs `gap` outside the control, its corners rounded as the control's are, grown by the
    // gap; at the canvas's edge it keeps inside, so a card at the edge is framed whole.
    const float reach = gap + kBarThickness * 0.5f;
    const float margin = kBarThickness * 0.5f + kOutlineWidth;
    const glm::vec2 low = glm::max(glm::vec2(focusRect_.x, focusRect_.y) - reach, glm::vec2(margin));
    const glm::vec2 high = glm::min(glm::vec2(focusRect_.x + focusRect_.w, focusRect_.y + focusRect_.h) + reach,
                                    glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight) - margin);
    highlight->localPosition = glm::vec3((low + high) * 0.5f, 0.0f);
    const glm::vec2 half = glm::max((high - low) * 0.5f, glm::vec2(kBarThickness));
    const float radius = std::clamp(focusCorner_ + gap, kBarThickness * 0.5f, std::min(half.x, half.y));
    PlaceStroke(edge, half, radius, kBarThickness + 2.0f * kOutlineWidth);
    PlaceStroke(line, half, radius, kBarThickness);
}

void FocusNavigator::HideHighlight() {
    if (highlight != nullptr && highlight->ActiveSelf()) highlight->SetActive(false);
}

}  // namespace tarvokan
