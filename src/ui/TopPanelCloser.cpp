/*
 * Ties the Escape key to the close control of the first shown panel, in the order AddPanel stored
 * them. Visibility is worked out afresh from the scene tree on each query, so no record of open
 * panels has to be kept in step.
 */
#include "ui/TopPanelCloser.h"

#include "core/Scene.h"

namespace tarvokan {

bool IsShownOnScreen(const engine::Widget& widget) {
    if (!widget.ActiveInHierarchy()) return false;
    for (const engine::SceneObject* object = &widget; object != nullptr; object = object->Parent()) {
        const engine::Widget* holder = object->AsWidget();
        // Ancestors that are not widgets give null here and are passed over, so the walk goes on
        // to the root.
        if (holder != nullptr && holder->Kind() == engine::WidgetKind::Canvas &&
            !static_cast<const engine::Canvas*>(holder)->enabled) {
            return false;
        }
    }
    return true;
}

TopPanelCloser::TopPanelCloser(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void TopPanelCloser::AddPanel(const engine::Widget& panel, engine::Button& close) {
    // With all kMaxPanels entries taken, a further panel is ignored, which keeps the index inside
    // the array.
    if (count_ >= kMaxPanels) return;
    // Only the addresses are stored, so panel and control must outlive their use here.
    entries_[static_cast<std::size_t>(count_++)] = Entry{&panel, &close};
}

const engine::Widget* TopPanelCloser::TopPanel() const {
    for (int i = 0; i < count_; ++i) {
        const Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (IsShownOnScreen(*entry.panel)) return entry.panel;
    }
    return nullptr;
}

bool TopPanelCloser::CloseTopPanel() {
    for (int i = 0; i < count_; ++i) {
        const Entry& entry = entries_[static_cast<std::size_t>(i)];
        // The top panel answers alone: with its close locked, the ones beneath stay as they are.
        if (IsShownOnScreen(*entry.panel)) return scene_.uiEvents->PressAsTap(*entry.close);
    }
    return false;
}

void TopPanelCloser::Update() {
    if (scene_.input.GetKeyDown(engine::Key::Escape)) CloseTopPanel();
}

}  // namespace tarvokan
