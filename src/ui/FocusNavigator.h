#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// What the game controllers asked for in one frame. The front end adds what the controllers did, a
// script what its pad commands say.
struct PadFrame {
    int moveX = 0;            // one focus step: -1 left, 1 right
    int moveY = 0;            // one focus step: -1 up, 1 down
    bool pressDown = false;   // A went down
    bool pressUp = false;     // A came up
    bool back = false;        // B went down
    float scroll = 0.0f;      // wheel notches from the triggers, away from the player positive
    bool pressCanceled = false;  // the controller holding A went away: the press ends without a click

    bool Any() const {
        return moveX != 0 || moveY != 0 || pressDown || pressUp || back || scroll != 0.0f || pressCanceled;
    }
    // Both frames' asks at once; a step each way at most.
    void Add(const PadFrame& other);
};

// Plain choices of the focus, on canvas rectangles. The index of the rectangle a step (dx, dy) from
// `from` best reaches: ahead of it along the step, with the smallest distance ahead plus three times
// the sideways gap between the two (none when they overlap sideways). -1 when nothing lies ahead.
int PickInDirection(const engine::Rect* rects, int count, const engine::Rect& from, int dx, int dy);
// The index of the rectangle whose middle is nearest the point; -1 when there is none.
int PickNearest(const engine::Rect* rects, int count, glm::vec2 point);

// A controller plays the game as a finger would. A highlight rests on one control of the top screen,
// a control a tap on its middle would reach (so the tutorial's darkening or a panel over the gym keep
// it away exactly as they keep a finger, and a locked button takes it but not its press), or on the gym floor or the arena where a
// tap reaches the world. The stick and pad move it, A presses there as a touch (held as long as A is),
// B is Escape, and the triggers turn the wheel over the list on screen (whose own lock the wheel
// respects). All of it is written into the input before the frame runs, as the mouse and keys, so the
// game hears nothing it would not hear from them and a recording keeps it.
class FocusNavigator final : public engine::Component {
public:
    static constexpr int kMaxTargets = 96;
    static constexpr float kWorldTargetSide = 240.0f;  // canvas units framed round a world tap point
    static constexpr float kPadding = 14.0f;           // canvas units between a control and the frame
    static constexpr float kBarThickness = 10.0f;      // canvas units
    static constexpr float kOutlineWidth = 4.0f;       // canvas units of dark edge round each bar
    // Wheel notches a second a trigger held fully down turns (a notch moves a list 150 canvas units).
    static constexpr double kTriggerNotchesPerSecond = 8.0;

    FocusNavigator(engine::SceneObject& owner, Scene& scene);

    // The frame drawn round the focus (built by the scene builder): a holder at the focus's middle and a
    // rounded outline as the control's own corners are rounded, in two layers (a dark edge, then the
    // bright line over it), each of four straight sides (top, bottom, left, right) and four quarter
    // rings (top left, top right, bottom right, bottom left).
    struct Stroke {
        std::array<engine::Image*, 4> sides{};
        std::array<engine::Image*, 4> corners{};
    };
    engine::Widget* highlight = nullptr;
    Stroke edge;
    Stroke line;

    void Queue(const PadFrame& pad) { queued_.Add(pad); }
    // After the front end and a script wrote the frame's mouse and keys, before the mouse becomes touch
    // 0: the queued pad frame, written as the mouse and keys.
    void Apply(engine::Input& input);
    // After the frame ran: the focus kept on what a tap still reaches (or moved to the nearest that
    // does), and the highlight put round it. Costs nothing while no controller is in use.
    void Refresh(float unscaledDelta);

    // A controller moved, pressed or scrolled since the mouse last pressed.
    bool IsActive() const { return active_; }
    // The control with the focus, or null (on the world, or none).
    engine::Widget* FocusedControl() const;
    bool IsOnWorld() const { return onWorld_; }
    bool HasFocus() const { return onWorld_ || FocusedControl() != nullptr; }
    // Canvas point a press of A touches.
    glm::vec2 FocusPoint() const { return focusPoint_; }
    bool IsPressing() const { return pressing_; }

private:
    struct Target {
        engine::Widget* widget = nullptr;  // null: the world
        engine::Rect rect{};
        glm::vec2 point{0.0f};  // canvas point the mouse is put on to press it
    };

    void CollectTargets();
    void CollectIn(engine::Widget& widget);
    bool IsTarget(engine::Widget& widget) const;
    // Where a tap would reach the world (the live camera's floor or arena) and nothing on screen keeps
    // it, if anywhere.
    bool FindWorldPoint(glm::vec2& point) const;
    bool FocusStillHolds();
    void FocusOn(const Target& target);
    void FocusOnWorld(glm::vec2 point);
    void Refocus();
    void Move(int dx, int dy, engine::Input& input);
    // The canvas point to turn the wheel at: over the list on screen, when one shows and takes a tap.
    bool FindScrollPoint(glm::vec2& point);
    void PlaceHighlight();
    // One layer of the outline, `thickness` wide along the rounded rectangle of half size `half` and
    // corner `radius`, all about the holder's middle.
    static void PlaceStroke(Stroke& stroke, glm::vec2 half, float radius, float thickness);
    void HideHighlight();

    Scene& scene_;
    PadFrame queued_{};
    bool active_ = false;
    bool pressing_ = false;        // A holds the mouse button down
    bool releasePending_ = false;  // A came up in the frame it went down: the release waits a frame
    glm::vec2 pressPoint_{0.0f};  // canvas point A's press holds the mouse at
    bool pressedControl_ = false;  // the press began on a control, not on the world or mid-screen
    engine::ObjectId focusedId_{};
    engine::Widget* focused_ = nullptr;
    bool onWorld_ = false;
    engine::Rect focusRect_{};
    float focusCorner_ = 0.0f;  // canvas units: how round the focused control's corners are
    glm::vec2 focusPoint_{0.0f};  // canvas point of the focus: the control's centre, or the world's point
    // Where the focus was last, for the nearest control once it is gone; the menu button's corner at first.
    glm::vec2 lastPoint_{540.0f, 1820.0f};
    bool wasBattling_ = false;  // as of the last Refresh
    float pulseSeconds_ = 0.0f;  // unscaled seconds, for the frame's gentle breathing
    std::array<Target, kMaxTargets> targets_{};
    int targetCount_ = 0;  // the leading entries of targets_ and rects_ in use, 0..kMaxTargets
    std::array<engine::Rect, kMaxTargets> rects_{};
};

}  // namespace tarvokan
