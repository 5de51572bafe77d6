#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Key.h"

namespace tarvokan::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the front end wrote into the input for one frame, before touch 0 is mirrored from the mouse:
// enough to restore the frame exactly (a session recording keeps it). Touches set with SetTouches are
// not part of it: no front end of ours sets them.
struct WrittenInput {
    std::bitset<kKeyCount> keysDown;
    // One bit per mouse button (bit 0 the primary).
    std::uint8_t held = 0;
    std::uint8_t down = 0;
    std::uint8_t up = 0;
    glm::vec2 mousePosition{0.0f};  // canvas units
    float scrollDelta = 0.0f;       // wheel notches, away from the player positive

    bool operator==(const WrittenInput&) const = default;
};

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// What the player did this frame. The front end (or a script) writes it before the frame runs;
// the game only reads it. Positions are canvas units. The mouse is also reported as touch 0.
class Input {
public:
    static constexpr int kMaxTouches = 5;
    static constexpr int kMouseButtons = 3;

    // Clears the per-frame edges (keys down, buttons down or up) and drops ended touches.
    void BeginFrame();

    // Front-end side.
    void PressKey(Key key);
    void SetMousePosition(glm::vec2 position);
    void SetMouseButton(int button, bool held);
    void SetScrollDelta(float delta) { scrollDelta_ = delta; }
    // Makes touch 0 follow the primary mouse button: begins on press, moves while held, ends on release.
    void MirrorMouseAsTouch();
    void SetTouches(const Touch* touches, int count);
    // The frame's writes so far, and the same writes put back (after BeginFrame) as if made again.
    WrittenInput Written() const;
    void RestoreWritten(const WrittenInput& written);

    // Game side.
    bool GetKeyDown(Key key) const { return keysDown_.test(static_cast<std::size_t>(key)); }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && buttonDown_[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && buttonUp_[button]; }
    bool GetMouseButton(int button) const { return ValidButton(button) && buttonHeld_[button]; }
    glm::vec2 MousePosition() const { return mousePosition_; }
    float ScrollDelta() const { return scrollDelta_; }
    int TouchCount() const { return touchCount_; }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }

private:
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

    std::bitset<kKeyCount> keysDown_;
    std::array<bool, kMouseButtons> buttonHeld_{};
    std::array<bool, kMouseButtons> buttonDown_{};
    std::array<bool, kMouseButtons> buttonUp_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 previousMousePosition_{0.0f};
    float scrollDelta_ = 0.0f;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
};

}  // namespace tarvokan::engine
