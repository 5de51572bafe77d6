#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Widget.h"

namespace tarvokan::testing {

// Widgets in the order the front end paints them: the root's children sorted by canvas sort order
// (stable, so build order breaks ties), each subtree depth first; hidden objects and disabled canvases
// with everything under them are left out.
inline void CollectDrawn(const engine::Widget& widget, std::vector<const engine::Widget*>& drawn) {
    if (!widget.ActiveInHierarchy()) return;
    if (widget.Kind() == engine::WidgetKind::Canvas && !static_cast<const engine::Canvas&>(widget).enabled) return;
    drawn.push_back(&widget);
    for (const auto& child : widget.Children()) {
        if (const engine::Widget* part = child->AsWidget()) CollectDrawn(*part, drawn);
    }
}

inline std::vector<const engine::Widget*> DrawOrder(const engine::Widget& root) {
    std::vector<const engine::Widget*> layers;
    for (const auto& child : root.Children()) {
        if (const engine::Widget* layer = child->AsWidget()) layers.push_back(layer);
    }
    auto order = [](const engine::Widget* widget) {
        return widget->Kind() == engine::WidgetKind::Canvas ? static_cast<const engine::Canvas*>(widget)->sortOrder : 0;
    };
    std::stable_sort(layers.begin(), layers.end(),
                     [&](const engine::Widget* a, const engine::Widget* b) { return order(a) < order(b); });
    std::vector<const engine::Widget*> drawn;
    for (const engine::Widget* layer : layers) CollectDrawn(*layer, drawn);
    return drawn;
}

// Whether the widget puts any paint on the screen (a group is a clear image, an empty text nothing).
inline bool Paints(const engine::Widget& widget) {
    const engine::Rect rect = widget.CanvasRect();
    if (rect.w <= 0.0f || rect.h <= 0.0f) return false;
    switch (widget.Kind()) {
        case engine::WidgetKind::Canvas:
        case engine::WidgetKind::ScrollView:
            return false;
        case engine::WidgetKind::Text: {
            const auto& text = static_cast<const engine::Text&>(widget);
            return !text.text.empty() && text.color.a > 0.0f;
        }
        case engine::WidgetKind::Image:
            return static_cast<const engine::Image&>(widget).color.a > 0.0f;
        default:
            return true;
    }
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool IsWithin(const engine::Widget& widget, const engine::Widget& ancestor) {
    for (const engine::SceneObject* object = &widget; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

// The names of the widgets painted after `target` (its own parts aside) over any of `area`; when
// `onlyUnder` is given, only those of that subtree count.
inline std::vector<std::string> CoveringWidgets(const engine::Widget& root, const engine::Widget& target,
                                                const engine::Rect& area, const engine::Widget* onlyUnder = nullptr) {
    const std::vector<const engine::Widget*> drawn = DrawOrder(root);
    const auto at = std::find(drawn.begin(), drawn.end(), &target);
    std::vector<std::string> covering;
    if (at == drawn.end()) return {"(the target is not drawn)"};
    for (auto it = at + 1; it != drawn.end(); ++it) {
        const engine::Widget& later = **it;
        if (IsWithin(later, target) || (onlyUnder != nullptr && !IsWithin(later, *onlyUnder))) continue;
        if (Paints(later) && Overlap(later.CanvasRect(), area)) covering.push_back(later.Name());
    }
    return covering;
}

}  // namespace tarvokan::testing
