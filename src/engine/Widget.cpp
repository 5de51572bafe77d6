#include "engine/Widget.h"

#include <algorithm>

namespace tarvokan::engine {

Widget::Widget(ObjectRegistry& registry, std::string name, WidgetKind kind)
    : SceneObject(registry, std::move(name)), kind_(kind) {
    blocksPointer = kind == WidgetKind::Image || kind == WidgetKind::Button || kind == WidgetKind::Slider ||
                    kind == WidgetKind::Toggle || kind == WidgetKind::ScrollView;
}

glm::vec2 Widget::CanvasPivotPoint() const {
    const glm::vec3 world = WorldPosition();
    return {world.x, world.y};
}

Rect Widget::CanvasRect() const {
    const glm::vec3 scale = WorldScale();
    const glm::vec2 scaledSize{size.x * scale.x, size.y * scale.y};
    const glm::vec2 pivotPoint = CanvasPivotPoint();
    return Rect{pivotPoint.x - pivot.x * scaledSize.x, pivotPoint.y - pivot.y * scaledSize.y, scaledSize.x,
                scaledSize.y};
}

Canvas::Canvas(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Canvas) {}

Text::Text(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Text) {
    text.reserve(32);
}

Image::Image(ObjectRegistry& registry, std::string name, WidgetKind kind) : Widget(registry, std::move(name), kind) {}

Button::Button(ObjectRegistry& registry, std::string name) : Image(registry, std::move(name), WidgetKind::Button) {}

Slider::Slider(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Slider) {}

float Slider::NormalizedValue() const {
    if (maxValue <= minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Toggle::Toggle(ObjectRegistry& registry, std::string name) : Widget(registry, std::move(name), WidgetKind::Toggle) {}

ScrollView::ScrollView(ObjectRegistry& registry, std::string name)
    : Widget(registry, std::move(name), WidgetKind::ScrollView) {}

}  // namespace tarvokan::engine
