/*
 * Holds the state of one frame of input. BeginFrame comes first and clears the edges, then the
 * setters write, and MirrorMouseAsTouch follows them because it derives touch 0 from the mouse
 * position and the primary button's edges. Held buttons and the mouse position carry over between
 * frames. Written and RestoreWritten copy the writes out and back without touching the touches.
 */
#include "engine/Input.h"

#include <algorithm>

namespace tarvokan::engine {

void Input::BeginFrame() {
    keysDown_.reset();
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    scrollDelta_ = 0.0f;
    previousMousePosition_ = mousePosition_;
    // Compacts in place: kept never passes i, so no unread touch is overwritten. An ended touch
    // followed by a moved one leaves the second in slot 0, now stationary.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch touch = touches_[static_cast<std::size_t>(i)];
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
        touches_[static_cast<std::size_t>(kept++)] = touch;
    }
    touchCount_ = kept;
}

void Input::PressKey(Key key) { keysDown_.set(static_cast<std::size_t>(key)); }

void Input::SetMousePosition(glm::vec2 position) { mousePosition_ = position; }

void Input::SetMouseButton(int button, bool held) {
    if (!ValidButton(button)) return;
    // An edge is set only on a change, so reporting a held button again gives no second press.
    if (held && !buttonHeld_[button]) buttonDown_[button] = true;
    if (!held && buttonHeld_[button]) buttonUp_[button] = true;
    buttonHeld_[button] = held;
}

void Input::MirrorMouseAsTouch() {
    Touch* mouseTouch = nullptr;
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<std::size_t>(i)].fingerId == 0) mouseTouch = &touches_[static_cast<std::size_t>(i)];
    }
    if (buttonDown_[0] && mouseTouch == nullptr && touchCount_ < kMaxTouches) {
        mouseTouch = &touches_[static_cast<std::size_t>(touchCount_++)];
        *mouseTouch = Touch{0, mousePosition_, glm::vec2(0.0f), TouchPhase::Began};
        return;
    }
    if (mouseTouch == nullptr) return;
    mouseTouch->deltaPosition = mousePosition_ - mouseTouch->position;
    mouseTouch->position = mousePosition_;
    if (buttonUp_[0]) {
        mouseTouch->phase = TouchPhase::Ended;
    } else if (mouseTouch->phase != TouchPhase::Began) {
        // Began survives a second call in the same frame, as BeginFrame is what turns it into
        // Stationary.
        mouseTouch->phase = mouseTouch->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void Input::SetTouches(const Touch* touches, int count) {
    // Of 7 touches the first 5 are kept; a negative count leaves none.
    touchCount_ = std::clamp(count, 0, kMaxTouches);
    std::copy(touches, touches + touchCount_, touches_.begin());
}

WrittenInput Input::Written() const {
    WrittenInput written;
    written.keysDown = keysDown_;
    for (int button = 0; button < kMouseButtons; ++button) {
        // Buttons 0 and 2 held together give 1 + 4 = 5.
        const auto bit = static_cast<std::uint8_t>(1u << button);
        if (buttonHeld_[button]) written.held |= bit;
        if (buttonDown_[button]) written.down |= bit;
        if (buttonUp_[button]) written.up |= bit;
    }
    written.mousePosition = mousePosition_;
    written.scrollDelta = scrollDelta_;
    return written;
}

void Input::RestoreWritten(const WrittenInput& written) {
    keysDown_ = written.keysDown;
    for (int button = 0; button < kMouseButtons; ++button) {
        const auto bit = static_cast<std::uint8_t>(1u << button);
        // Set directly, not through SetMouseButton, so that the restored edges don't depend on
        // what was held before.
        buttonHeld_[button] = (written.held & bit) != 0;
        buttonDown_[button] = (written.down & bit) != 0;
        buttonUp_[button] = (written.up & bit) != 0;
    }
    mousePosition_ = written.mousePosition;
    scrollDelta_ = written.scrollDelta;
}

}  // namespace tarvokan::engine
