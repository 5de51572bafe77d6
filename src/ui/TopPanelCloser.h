#pragma once

#include <array>

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// Escape (and what the front end turns into it: the mouse's back button, a controller's B) closes the
// panel on top by pressing that panel's own close control as a tap would. So a close the tutorial or
// a lesson locks (a cancel made not interactable, a back button hidden, a control under the
// darkening) stays locked, and a locked top panel keeps the ones beneath it open too. In the gym, a
// battle or an egg, with no panel open, Escape does nothing.
class TopPanelCloser final : public engine::Component {
public:
    static constexpr int kMaxPanels = 8;

    TopPanelCloser(engine::SceneObject& owner, Scene& scene);

    // Panels are added from the top down: the first open one is the top. A panel counts as open while
    // it is active and every canvas holding it is enabled.
    void AddPanel(const engine::Widget& panel, engine::Button& close);

    // The panel on top, or null with none open.
    const engine::Widget* TopPanel() const;
    // Presses the top panel's close control; false when none is open or its close is locked.
    bool CloseTopPanel();

    // Once a frame, after the pointer: Escape pressed this frame closes the top panel.
    void Update();

private:
    struct Entry {
        const engine::Widget* panel = nullptr;
        engine::Button* close = nullptr;
    };

    Scene& scene_;
    std::array<Entry, kMaxPanels> entries_{};
    int count_ = 0;  // the leading entries_ in use, 0..kMaxPanels
};

// Whether the widget is active and no canvas above it (itself included) is disabled.
bool IsShownOnScreen(const engine::Widget& widget);

}  // namespace tarvokan
