/*
 * Sets up the UI widgets and holds the rules they do not define inline: which kinds catch the
 * pointer, where a widget lies on the canvas, and how a toggle's knob moves. A toggle's state
 * passes from the bound parameters, if there are some, to isOn, and from there to the slide, one
 * step for each call of Animate.
 */
#include "engine/Widget.h"

#include <algorithm>

#include "engine/AnimatorParameters.h"

namespace tarvokan::engine {

Widget::Widget(ObjectRegistry& registry, std::string name, WidgetKind kind)
    : SceneObject(registry, std::move(name)), kind_(kind) {
    turnsChildren_ = false;
    blocksPointer_ = kind == WidgetKind::Image || kind == WidgetKind::Button || kind == WidgetKind::Slider ||
                     kind == WidgetKind::Toggle || kind == WidgetKind::ScrollView;
    pointerTarget_ = blocksPointer_ || kind == WidgetKind::ScrollView;
}

void Widget::SetBlocksPointer(bool blocks) {
    if (blocks == blocksPointer_) return;
    blocksPointer_ = blocks;
    // A scroll view stays a pointer target even when it no longer blocks, unlike the other kinds.
    pointerTarget_ = blocks || kind_ == WidgetKind::ScrollView;
    Registry().NotePointerTargetChange();
}

glm::vec2 Widget::CanvasPivotPoint() const {
    const glm::vec3 world = WorldPosition();
    return {world.x, world.y};
}

Rect Widget::CanvasRect() const { return CanvasRectAt(CanvasPivotPoint(), WorldScale()); }


Canvas::Canvas(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Canvas) {}

Text::Text(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Text) {
    text.reserve(32);
}

Image::Image(ObjectRegistry& registry, std::string name, WidgetKind kind) : Widget(registry, std::move(name), kind) {}

Button::Button(ObjectRegistry& registry, std::string name) : Image(registry, std::move(name), WidgetKind::Button) {}

Slider::Slider(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Slider) {}

float Slider::NormalizedValue() const {
    // An empty or reversed range reads as 0, which also avoids a division by zero.
    if (maxValue <= minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Toggle::Toggle(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Toggle) {}

void Toggle::SnapKnob() {
    // Without this, the next Animate would take the state for a new change and start a slide.
    animatedOn_ = isOn;
    slideRemaining = 0.0f;
}

void Toggle::Animate(float seconds) {
    bool snap = false;
    if (parameters != nullptr) {
        if (const bool* value = parameters->FindBool(isOnParameter)) isOn = *value;
        const std::uint32_t snaps = parameters->TriggerCount(snapTrigger);
        // Compares counts, so several firings between two steps make one snap.
        snap = snaps != seenSnaps_;
        seenSnaps_ = snaps;
    }
    if (isOn != animatedOn_) {
        // Turned round mid-way, the knob goes back from where it is.
        slideRemaining = 1.0f - std::clamp(slideRemaining, 0.0f, 1.0f);
        animatedOn_ = isOn;
    }
    // Checked after the turn is recorded, so a snapped change does not start sliding on the next
    // step.
    if (snap || !(slideSeconds > 0.0f)) {
        slideRemaining = 0.0f;
        return;
    }
    // A step of 0.05 s in a slide of 0.15 s takes off a third of the travel.
    slideRemaining = std::clamp(slideRemaining - std::max(seconds, 0.0f) / slideSeconds, 0.0f, 1.0f);
}

ScrollView::ScrollView(ObjectRegistry& registry, std::string name)
    : Widget(registry, std::move(name), WidgetKind::ScrollView) {}

}  // namespace tarvokan::engine
