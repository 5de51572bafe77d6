#include "engine/UiEventSystem.h"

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

Widget* UiEventSystem::HitTestIn(Widget& widget, glm::vec2 point) const {
    if (!widget.ActiveInHierarchy()) return nullptr;
    if (widget.Kind() == WidgetKind::Canvas && !static_cast<const Canvas&>(widget).enabled) return nullptr;
    if (widget.Kind() == WidgetKind::ScrollView && !widget.CanvasRect().Contains(point)) return nullptr;
    // Later children draw on top, so they are asked first.
    const auto& children = widget.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* child = (*it)->AsWidget()) {
            if (Widget* hit = HitTestIn(*child, point)) return hit;
        }
    }
    if (widget.CatchesPointerAt(point)) return &widget;
    return nullptr;
}

Widget* UiEventSystem::HitTest(glm::vec2 canvasPoint) const {
    // Canvases of a higher sort order are on top: ask them first.
    Widget* best = nullptr;
    int bestOrder = 0;
    const auto& children = root_.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = (*it)->AsWidget();
        if (child == nullptr) continue;
        const int order = child->Kind() == WidgetKind::Canvas ? static_cast<const Canvas*>(child)->sortOrder : 0;
        if (best != nullptr && order <= bestOrder) continue;
        if (Widget* hit = HitTestIn(*child, canvasPoint)) {
            best = hit;
            bestOrder = order;
        }
    }
    if (best == nullptr && root_.CatchesPointerAt(canvasPoint)) return &root_;
    return best;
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
    if (widget->Kind() == WidgetKind::Button) {
        auto& button = static_cast<Button&>(*widget);
        button.onRelease.Raise();
        if (button.interactable && HitTest(position) == widget) button.onClick.Raise();
    } else if (widget->Kind() == WidgetKind::Toggle) {
        auto& toggle = static_cast<Toggle&>(*widget);
        if (toggle.interactable && HitTest(position) == widget) {
            toggle.isOn = !toggle.isOn;
            toggle.onValueChanged.Raise(toggle.isOn);
        }
    }
}

void UiEventSystem::ScrollUnder(const Touch& touch) {
    // A drag scrolls the scroll view that holds the pressed widget, as on a phone.
    for (SceneObject* object = PressedBy(touch.fingerId); object != nullptr; object = object->Parent()) {
        auto* widget = object->AsWidget();
        if (widget != nullptr && widget->Kind() == WidgetKind::ScrollView) {
            auto& scroll = static_cast<ScrollView&>(*widget);
            if (scroll.scrollEnabled) scroll.scrollOffset -= touch.deltaPosition.y;
            return;
        }
    }
}

void UiEventSystem::Process(const Input& input) {
    for (Press& press : presses_) {
        if (press.ended) press = Press{};
    }
    mouseOverUi_ = BlocksWorld(HitTest(input.MousePosition()));
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        Press* press = FindPress(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            if (press == nullptr) press = FindPress(-1);
            if (press == nullptr) continue;
            Widget* hit = HitTest(touch.position);
            *press = Press{touch.fingerId, hit, BlocksWorld(hit), false, hit != nullptr ? hit->Id() : ObjectId{}};
            if (hit != nullptr && hit->Kind() == WidgetKind::Button) {
                static_cast<Button*>(hit)->onPointerDown.Raise();
                if (IsInteractable(*hit)) static_cast<Button*>(hit)->onPress.Raise();
            }
            continue;
        }
        if (press == nullptr) continue;
        press->overUi = BlocksWorld(HitTest(touch.position));
        if (touch.phase == TouchPhase::Moved) ScrollUnder(touch);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) Release(*press, touch.position);
    }
}

}  // namespace tarvokan::engine
