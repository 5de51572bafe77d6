/*
 * Maps paths to widgets and back by scanning the entries in registration order. An entry counts
 * only while its registry still resolves the stored id to the stored pointer, so the entry of a
 * destroyed widget stays in the list but is passed over without the widget being touched.
 */
#include "core/WidgetPaths.h"

namespace tarvokan {

void WidgetPaths::Register(std::string path, engine::Widget& widget) {
    entries_.push_back(Entry{std::move(path), &widget, widget.Id(), &widget.Registry()});
}

engine::Widget* WidgetPaths::Find(std::string_view path) const {
    for (const Entry& entry : entries_) {
        if (entry.path == path && entry.registry->Find(entry.id) == entry.widget) return entry.widget;
    }
    return nullptr;
}

std::string_view WidgetPaths::PathOf(const engine::Widget& widget) const {
    for (const Entry& entry : entries_) {
        if (entry.widget == &widget && entry.registry->Find(entry.id) == entry.widget) return entry.path;
    }
    return {};
}

namespace {

void Collect(const WidgetPaths& paths, const engine::SceneObject& object, std::vector<std::string>& out) {
    if (const auto* widget = object.AsWidget()) {
        const std::string_view path = paths.PathOf(*widget);
        if (!path.empty()) out.emplace_back(path);
    }
    // Children are visited even when the object is no widget or has no path, so registered widgets
    // below it are still listed.
    for (const auto& child : object.Children()) Collect(paths, *child, out);
}

}  // namespace

std::vector<std::string> WidgetPaths::ListExisting(const engine::Widget& root) const {
    std::vector<std::string> out;
    Collect(*this, root, out);
    return out;
}

}  // namespace tarvokan
