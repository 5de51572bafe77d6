#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Input.h"
#include "engine/Widget.h"

namespace tarvokan::engine {

// Routes the pointer to the widget tree: which widget a touch pressed, clicks on release over the
// same widget, and whether a pointer is over any widget that blocks it (so the world ignores it). A
// widget caught the pointer when its CatchesPointerAt says so; it hides the pointer from the world
// only when it also blocksWorld. A touch that wandered past kDragThreshold is a drag, as on a phone:
// it scrolls the scroll view holding what it pressed and never clicks; the wheel scrolls the one
// under the mouse.
class UiEventSystem {
public:
    // Canvas units a touch may move from where it began and still be a tap; the gym camera's pan
    // starts at the same distance.
    static constexpr float kDragThreshold = 20.0f;
    // Canvas units a scroll view moves per notch of the mouse wheel.
    static constexpr float kWheelScrollStep = 150.0f;

    explicit UiEventSystem(Widget& root) : root_(root) {}

    // Once per frame, after the input is written and before the game reads it.
    void Process(const Input& input);

    // The topmost widget under the point that catches the pointer, skipping hidden canvases. Asks a
    // flat list of the widgets that catch or clip the pointer (with the widgets above them), made again
    // only when a target is made, destroyed, moved in the tree or (de)activated; canvases' enabled flags
    // and sort orders, places, sizes and scales are read afresh on every call.
    Widget* HitTest(glm::vec2 canvasPoint) const;
    // The same answer from a walk over the whole tree: what the flat list must always agree with.
    Widget* HitTestByWalk(glm::vec2 canvasPoint) const;
    // Over a widget that caught the pointer and blocks the world.
    bool IsPointerOverUI(int fingerId) const;
    // Found the first time it is asked after Process, not before: most frames nobody asks, and the
    // walk over the tree it takes is the frame's dearest. Asked later in a frame, it answers for the
    // tree as it is then, at the mouse's position of that frame.
    bool IsMouseOverUI() const;
    // The widget the given touch pressed, while the touch lasts.
    Widget* PressedBy(int fingerId) const;
    // Clicks a button (or flips a switch) as a tap on its middle would, but only if such a tap would
    // reach it: shown, on an enabled canvas, not under anything that catches the pointer (a panel, the
    // tutorial's darkening) and interactable. Keys and a controller press controls through here, so
    // whatever locks a control against the finger locks it against them too. Returns whether it clicked.
    bool PressAsTap(Widget& control);

private:
    struct Press {
        int fingerId = -1;
        Widget* widget = nullptr;
        // Caught by a widget that blocks the world, as of the touch's latest position.
        bool overUi = false;
        // Released this frame: the pointer query still answers until the next Process.
        bool ended = false;
        ObjectId id{};
        // Canvas point where the touch began.
        glm::vec2 start{0.0f};
        // Moved past kDragThreshold at some time: its release clicks nothing, even back over the widget.
        bool dragged = false;
    };

    // An entry of the flat list, in the tree's order (a widget before what it holds).
    struct Target {
        Widget* widget = nullptr;
        int parent = -1;  // the entry of the widget holding it; -1 under the root
        int end = 0;      // one past the last entry of what it holds
        bool catches = false;
        bool clips = false;  // a scroll view: nothing it holds is hit outside its rectangle
        bool canvas = false;  // its enabled flag and sort order count
        // Worked out by each hit test, parents first.
        glm::vec3 position{0.0f};  // canvas pivot
        glm::vec3 scale{1.0f};     // world scale
        Rect rect{};
    };
    void CollectTargets() const;
    // Adds the widget's entry if it or something it holds is a target; returns whether it did.
    bool CollectTargetsIn(Widget& widget, int parent) const;

    // `parentPosition` and `parentScale` are the parent's canvas pivot and world scale, carried down
    // so that no widget walks up to the root for its rectangle.
    Widget* HitTestIn(Widget& widget, glm::vec2 point, glm::vec3 parentPosition, glm::vec3 parentScale) const;
    // HitTest, answered once per point until the tree may have changed (an event was raised, a list
    // scrolled): the mouse and a touch at the same point in a frame share one walk.
    Widget* HitTestOnce(glm::vec2 point);
    void ForgetHit() { lastHitValid_ = false; }
    Press* FindPress(int fingerId);
    const Press* FindPress(int fingerId) const;
    void Release(Press& press, glm::vec2 position);
    void TrackDrag(Press& press, const Touch& touch);
    // The scroll view that is or holds the widget, or null.
    static ScrollView* ScrollViewHolding(Widget* widget);
    static void Scroll(ScrollView* scroll, float contentDeltaY);

    Widget& root_;
    std::array<Press, Input::kMaxTouches> presses_{};
    glm::vec2 mousePoint_{0.0f};  // canvas units, as of the last Process
    mutable bool mouseOverUi_ = false;
    mutable bool mouseOverUiKnown_ = false;  // false: mouseOverUi_ is to be found for mousePoint_
    glm::vec2 lastHitPoint_{0.0f};  // canvas units
    Widget* lastHit_ = nullptr;
    bool lastHitValid_ = false;
    mutable std::vector<Target> targets_;
    mutable std::vector<int> topTargets_;  // entries directly under the root, in the tree's order
    mutable std::uint64_t targetsMadeAt_ = 0;  // the registry's PointerTargetChanges when targets_ was made
    mutable bool targetsMade_ = false;
    // Scratch of each hit test: the entries of the catchers it reached (not under a hidden canvas or
    // outside a clip), in the list's order.
    mutable std::vector<int> reached_;
};

}  // namespace tarvokan::engine
