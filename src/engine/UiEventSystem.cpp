#include "engine/UiEventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace tarvokan::engine {

namespace {

bool IsInteractable(const Widget& widget) {
    switch (widget.Kind()) {
    case WidgetKind::Button: return static_cast<const Button&>(widget).interactable;
    case WidgetKind::Toggle: return static_cast<const Toggle&>(widget).interactable;
    default: return false;
    }
}

// Whether a pointer caught by `hit` is kept from the world.
bool BlocksWorld(const Widget* hit) { return hit != nullptr && hit->blocksWorld; }

}  // namespace

Widget* UiEventSystem::HitTestIn(Widget& widget, glm::vec2 point, glm::vec3 parentPosition,
                                 glm::vec3 parentScale) const {
    if (!widget.ActiveInHierarchy()) return nullptr;
    if (widget.Kind() == WidgetKind::Canvas && !static_cast<const Canvas&>(widget).enabled) return nullptr;
    // Only a widget that blocks the pointer catches it (text and canvases let it through), and a
    // scroll view clips what it holds; the rectangle is needed for nothing else. A leaf that does
    // neither (most text) has nothing to find.
    const bool catches = widget.BlocksPointer();
    const bool clips = widget.Kind() == WidgetKind::ScrollView;
    const auto& children = widget.Children();
    if (!catches && !clips && children.empty()) return nullptr;
    // Widgets' angles turn only their drawing, so a child's place is its parent's plus the scaled offset.
    const glm::vec3 position = parentPosition + parentScale * widget.localPosition;
    const glm::vec3 scale = parentScale * widget.localScale;
    Rect rect{};
    if (catches || clips) rect = widget.CanvasRectAt(glm::vec2{position}, scale);
    // Nothing under a scroll view can be hit outside its rectangle. Other widgets may have children
    // outside their own rectangles, so only the scroll view prunes.
    if (clips && !rect.Contains(point)) return nullptr;
    // Later children draw on top, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* child = (*it)->AsWidget()) {
            if (Widget* hit = HitTestIn(*child, point, position, scale)) return hit;
        }
    }
    if (catches && widget.CatchesPointerAt(point, rect)) return &widget;
    return nullptr;
}

bool UiEventSystem::CollectTargetsIn(Widget& widget, int parent) const {
    // What the walk would never enter is left out; a hidden canvas is not, as its flag is read per test.
    if (!widget.ActiveInHierarchy()) return false;
    const int index = static_cast<int>(targets_.size());
    Target& target = targets_.emplace_back();
    target.widget = &widget;
    target.parent = parent;
    target.catches = widget.BlocksPointer();
    target.clips = widget.Kind() == WidgetKind::ScrollView;
    target.canvas = widget.Kind() == WidgetKind::Canvas;
    bool holds = target.catches || target.clips;
    for (const auto& child : widget.Children()) {
        if (auto* childWidget = child->AsWidget()) holds = CollectTargetsIn(*childWidget, index) || holds;
    }
    if (!holds) {
        targets_.resize(static_cast<std::size_t>(index));
        return false;
    }
    targets_[static_cast<std::size_t>(index)].end = static_cast<int>(targets_.size());
    return true;
}

void UiEventSystem::CollectTargets() const {
    targets_.clear();
    topTargets_.clear();
    for (const auto& child : root_.Children()) {
        auto* widget = child->AsWidget();
        if (widget == nullptr) continue;
        const int index = static_cast<int>(targets_.size());
        if (CollectTargetsIn(*widget, -1)) topTargets_.push_back(index);
    }
    // Room for every catcher, so that no hit test allocates.
    reached_.reserve(targets_.size());
    targetsMadeAt_ = root_.Registry().PointerTargetChanges();
    targetsMade_ = true;
}

Widget* UiEventSystem::HitTest(glm::vec2 canvasPoint) const {
    if (!targetsMade_ || targetsMadeAt_ != root_.Registry().PointerTargetChanges()) CollectTargets();
    reached_.clear();
    const glm::vec3 rootPosition = root_.WorldPosition();
    const glm::vec3 rootScale = root_.WorldScale();
    // Places first, parents before what they hold; a hidden canvas or a clip the point is outside of
    // leaves everything it holds unreached.
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count;) {
        Target& target = targets_[i];
        const Widget& widget = *target.widget;
        if (target.canvas && !static_cast<const Canvas&>(widget).enabled) {
            i = static_cast<std::size_t>(target.end);
            continue;
        }
        const Target* parent = target.parent >= 0 ? &targets_[static_cast<std::size_t>(target.parent)] : nullptr;
        const glm::vec3 parentScale = parent != nullptr ? parent->scale : rootScale;
        target.position = (parent != nullptr ? parent->position : rootPosition) + parentScale * widget.localPosition;
        target.scale = parentScale * widget.localScale;
        if (target.catches || target.clips) target.rect = widget.CanvasRectAt(glm::vec2{target.position}, target.scale);
        if (target.clips && !target.rect.Contains(canvasPoint)) {
            i = static_cast<std::size_t>(target.end);
            continue;
        }
        if (target.catches) reached_.push_back(static_cast<int>(i));
        ++i;
    }
    // Then as the walk asks: canvases of a higher sort order first, later widgets (drawn on top) before
    // earlier ones, what a widget holds before the widget itself; that is the list backwards.
    Widget* best = nullptr;
    int bestOrder = 0;
    for (auto top = topTargets_.rbegin(); top != topTargets_.rend(); ++top) {
        const Target& first = targets_[static_cast<std::size_t>(*top)];
        const int order = first.canvas ? static_cast<const Canvas&>(*first.widget).sortOrder : 0;
        if (best != nullptr && order <= bestOrder) continue;
        // The reached catchers of this canvas: the run of reached_ between its first entry and its end.
        auto end = std::lower_bound(reached_.begin(), reached_.end(), first.end);
        const auto begin = std::lower_bound(reached_.begin(), end, *top);
        while (end != begin) {
            const Target& target = targets_[static_cast<std::size_t>(*--end)];
            if (target.widget->CatchesPointerAt(canvasPoint, target.rect)) {
                best = target.widget;
                bestOrder = order;
                break;
            }
        }
    }
    if (best == nullptr && root_.CatchesPointerAt(canvasPoint, root_.CanvasRectAt(glm::vec2{rootPosition}, rootScale))) {
        return &root_;
    }
    return best;
}

Widget* UiEventSystem::HitTestByWalk(glm::vec2 canvasPoint) const {
    // Canvases of a higher sort order are on top: ask them first.
    Widget* best = nullptr;
    int bestOrder = 0;
    const glm::vec3 rootPosition = root_.WorldPosition();
    const glm::vec3 rootScale = root_.WorldScale();
    const auto& children = root_.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = (*it)->AsWidget();
        if (child == nullptr) continue;
        const int order = child->Kind() == WidgetKind::Canvas ? static_cast<const Canvas*>(child)->sortOrder : 0;
        if (best != nullptr && order <= bestOrder) continue;
        if (Widget* hit = HitTestIn(*child, canvasPoint, rootPosition, rootScale)) {
            best = hit;
            bestOrder = order;
        }
    }
    if (best == nullptr && root_.CatchesPointerAt(canvasPoint, root_.CanvasRectAt(glm::vec2{rootPosition}, rootScale))) {
        return &root_;
    }
    return best;
}

Widget* UiEventSystem::HitTestOnce(glm::vec2 point) {
    if (!lastHitValid_ || point != lastHitPoint_) {
        lastHit_ = HitTest(point);
        lastHitPoint_ = point;
        lastHitValid_ = true;
    }
    return lastHit_;
}

UiEventSystem::Press* UiEventSystem::FindPress(int fingerId) {
    for (Press& press : presses_) {
        if (press.fingerId == fingerId) return &press;
    }
    return nullptr;
}

const UiEventSystem::Press* UiEventSystem::FindPress(int fingerId) const {
    for (const Press& press : presses_) {
        if (press.fingerId == fingerId) return &press;
    }
    return nullptr;
}

bool UiEventSystem::IsMouseOverUI() const {
    if (!mouseOverUiKnown_) {
        mouseOverUi_ = BlocksWorld(HitTest(mousePoint_));
        mouseOverUiKnown_ = true;
    }
    return mouseOverUi_;
}

bool UiEventSystem::IsPointerOverUI(int fingerId) const {
    const Press* press = FindPress(fingerId);
    return press != nullptr && press->overUi;
}

Widget* UiEventSystem::PressedBy(int fingerId) const {
    const Press* press = FindPress(fingerId);
    if (press == nullptr || press->widget == nullptr) return nullptr;
    // The widget may have been destroyed (the egg scene) since it was pressed.
    return root_.Registry().Find(press->id) == press->widget ? press->widget : nullptr;
}

void UiEventSystem::Release(Press& press, glm::vec2 position) {
    Widget* widget = PressedBy(press.fingerId);
    press.widget = nullptr;
    press.ended = true;
    if (widget == nullptr) return;
    // A scrolled list carries the pressed widget along under the finger, so the hit test alone would
    // click it: a drag is never a click.
    const bool clicks = !press.dragged && HitTestOnce(position) == widget;
    // What the handlers below do to the tree is not known here.
    ForgetHit();
    if (widget->Kind() == WidgetKind::Button) {
        auto& button = static_cast<Button&>(*widget);
        button.onRelease.Raise();
        if (button.interactable && clicks) button.onClick.Raise();
    } else if (widget->Kind() == WidgetKind::Toggle) {
        auto& toggle = static_cast<Toggle&>(*widget);
        if (toggle.interactable && clicks) {
            toggle.isOn = !toggle.isOn;
            toggle.onValueChanged.Raise(toggle.isOn);
        }
    }
}

bool UiEventSystem::PressAsTap(Widget& control) {
    if (!IsInteractable(control) || HitTest(control.CanvasRect().Center()) != &control) return false;
    ForgetHit();
    if (control.Kind() == WidgetKind::Button) {
        auto& button = static_cast<Button&>(control);
        button.onPointerDown.Raise();
        button.onPress.Raise();
        button.onRelease.Raise();
        // A press handler may have locked it.
        if (button.interactable) button.onClick.Raise();
        return true;
    }
    auto& toggle = static_cast<Toggle&>(control);
    toggle.isOn = !toggle.isOn;
    toggle.onValueChanged.Raise(toggle.isOn);
    return true;
}

ScrollView* UiEventSystem::ScrollViewHolding(Widget* widget) {
    for (SceneObject* object = widget; object != nullptr; object = object->Parent()) {
        auto* holder = object->AsWidget();
        if (holder != nullptr && holder->Kind() == WidgetKind::ScrollView) return static_cast<ScrollView*>(holder);
    }
    return nullptr;
}

void UiEventSystem::Scroll(ScrollView* scroll, float contentDeltaY) {
    // The owner of the list keeps the offset inside its content.
    if (scroll != nullptr && scroll->scrollEnabled) scroll->scrollOffset -= contentDeltaY;
}

void UiEventSystem::TrackDrag(Press& press, const Touch& touch) {
    if (press.dragged) {
        Scroll(ScrollViewHolding(PressedBy(touch.fingerId)), touch.deltaPosition.y);
        return;
    }
    if (glm::length(touch.position - press.start) <= kDragThreshold) return;
    press.dragged = true;
    // Till now the list stayed still for what might have been a tap; it catches up with the finger.
    Scroll(ScrollViewHolding(PressedBy(touch.fingerId)), touch.position.y - press.start.y);
}

void UiEventSystem::Process(const Input& input) {
    for (Press& press : presses_) {
        if (press.ended) press = Press{};
    }
    // The last frame's answers are stale: the game has run since.
    ForgetHit();
    mousePoint_ = input.MousePosition();
    mouseOverUiKnown_ = false;
    // A notch away from the player shows what is above, as in any list.
    if (input.ScrollDelta() != 0.0f) {
        Widget* underMouse = HitTestOnce(mousePoint_);
        mouseOverUi_ = BlocksWorld(underMouse);
        mouseOverUiKnown_ = true;
        Scroll(ScrollViewHolding(underMouse), input.ScrollDelta() * kWheelScrollStep);
        ForgetHit();
    }
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        Press* press = FindPress(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            if (press == nullptr) press = FindPress(-1);
            if (press == nullptr) continue;
            Widget* hit = HitTestOnce(touch.position);
            *press = Press{touch.fingerId, hit, BlocksWorld(hit), false, hit != nullptr ? hit->Id() : ObjectId{},
                           touch.position, false};
            if (hit != nullptr && hit->Kind() == WidgetKind::Button) {
                ForgetHit();
                static_cast<Button*>(hit)->onPointerDown.Raise();
                if (IsInteractable(*hit)) static_cast<Button*>(hit)->onPress.Raise();
            }
            continue;
        }
        if (press == nullptr) continue;
        press->overUi = BlocksWorld(HitTestOnce(touch.position));
        // The release's own last move counts too: a quick flick may end in the frame it moved.
        if (touch.phase != TouchPhase::Canceled) {
            TrackDrag(*press, touch);
            if (press->dragged) ForgetHit();
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) Release(*press, touch.position);
    }
}

}  // namespace tarvokan::engine
