#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Widget.h"

namespace tarvokan {

// The canonical path of each widget: the chain of field names from the UI manager down
// ("resourceUI.goldStashTMP"), registered where the scene builder wires the field.
class WidgetPaths {
public:
    void Register(std::string path, engine::Widget& widget);
    engine::Widget* Find(std::string_view path) const;
    // The path a widget was registered under, or empty.
    std::string_view PathOf(const engine::Widget& widget) const;
    // Registered paths of widgets that still exist, depth first in declaration order of the tree.
    std::vector<std::string> ListExisting(const engine::Widget& root) const;
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string path;
        engine::Widget* widget;
        engine::ObjectId id;
        // Asked instead of the widget, which may be gone (the egg scene's widgets are destroyed).
        const engine::ObjectRegistry* registry;
    };
    std::vector<Entry> entries_;
};

}  // namespace tarvokan
