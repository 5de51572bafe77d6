/*
 * Turns SDL game controller events into one PadFrame per frame of the program. HandleEvent routes
 * events to slots in pads_: held directions and trigger readings stay in the slot, while presses
 * of A and B go straight into the pending frame_. TakeFrame then adds steps and scrolling worked
 * out from the held state and the elapsed time, hands frame_ out and empties it. Events handled
 * after TakeFrame therefore show up in the next frame.
 */
#include "platform/Gamepads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tarvokan::app {

namespace {

// A stick's side from its reading, with room between pushed and let go so a wobble at the edge does
// not step twice.
int StickSide(int value, int previous) {
    // The kStickOff limit applies only to the side the stick is already on; a stick thrown
    // straight across must reach kStickOn on the other side.
    const int limit = previous != 0 && (value > 0) == (previous > 0) ? Gamepads::kStickOff : Gamepads::kStickOn;
    if (value >= limit) return 1;
    if (value <= -limit) return -1;
    return 0;
}

// Measured from the edge of the dead zone, so the amount grows from 0 there instead of jumping,
// and reaches 1 at SDL_JOYSTICK_AXIS_MAX.
float TriggerAmount(int value) {
    if (value <= Gamepads::kTriggerDeadZone) return 0.0f;
    return static_cast<float>(value - Gamepads::kTriggerDeadZone) /
           static_cast<float>(SDL_JOYSTICK_AXIS_MAX - Gamepads::kTriggerDeadZone);
}

}  // namespace

Gamepads::~Gamepads() {
    for (Pad& pad : pads_) {
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        pad = Pad{};
    }
    // Comes after the controllers are closed, and only if Open succeeded, so the subsystem's
    // reference count stays balanced.
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_.Write(std::string("controllers: none can be read (") + SDL_GetError() + ")");
        return false;
    }
    open_ = true;
    return true;
}

int Gamepads::Count() const {
    int count = 0;
    for (const Pad& pad : pads_) count += pad.controller != nullptr ? 1 : 0;
    return count;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (pad.controller != nullptr && pad.id == id) return &pad;
    }
    return nullptr;
}

// SDL's added event carries a device index, which can shift as devices come and go; the other
// events carry the instance id, so that is what the slot keeps.
void Gamepads::Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (Find(id) != nullptr) return;
    auto slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.controller == nullptr; });
    if (slot == pads_.end()) {
        log_.Write("controllers: more than " + std::to_string(kMaxPads) + " plugged in; the last is not read");
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log_.Write(std::string("controllers: cannot open one (") + SDL_GetError() + ")");
        return;
    }
    *slot = Pad{};
    slot->controller = controller;
    slot->id = id;
    const char* name = SDL_GameControllerName(controller);
    log_.Write(std::string("controllers: ") + (name != nullptr ? name : "a controller") + " connected");
}

void Gamepads::Remove(SDL_JoystickID id) {
    Pad* pad = Find(id);
    if (pad == nullptr) return;
    // A press its A still held ends here, without a click: nothing stays held down by a controller
    // that is gone, and nothing is pressed by pulling its cable.
    // SDL lets a vanishing controller's buttons go first: that release was no lift of A.
    if (presser_ == id || (frame_.pressUp && releaser_ == id)) {
        frame_.pressUp = false;
        frame_.pressCanceled = true;
        presser_ = -1;
    }
    SDL_GameControllerClose(pad->controller);
    *pad = Pad{};
    log_.Write("controllers: one disconnected");
}

void Gamepads::OnButton(Pad& pad, Uint8 button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        // One pad owns the press at a time. If pad 3 holds A while pad 5 taps it, neither the down
        // nor the up of pad 5 counts, and the press ends when pad 3 lets go.
        if (down && presser_ < 0) {
            presser_ = pad.id;
            frame_.pressDown = true;
        } else if (!down && presser_ == pad.id) {
            presser_ = -1;
            // Kept until TakeFrame, so that Remove can still turn this release into a cancel if
            // the pad vanishes within the same frame.
            releaser_ = pad.id;
            frame_.pressUp = true;
        }
        break;
    case SDL_CONTROLLER_BUTTON_B:
        if (down) frame_.back = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.dpad[0] = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.dpad[1] = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.dpad[2] = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.dpad[3] = down; break;
    default: break;
    }
}

void Gamepads::OnAxis(Pad& pad, Uint8 axis, Sint16 value) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: pad.stickX = StickSide(value, pad.stickX); break;
    case SDL_CONTROLLER_AXIS_LEFTY: pad.stickY = StickSide(value, pad.stickY); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad.leftTrigger = std::max<int>(0, value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad.rightTrigger = std::max<int>(0, value); break;
    default: break;
    }
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Add(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = Find(event.cbutton.which)) OnButton(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = Find(event.caxis.which)) OnAxis(*pad, event.caxis.axis, event.caxis.value);
        return true;
    default: return false;
    }
}

PadFrame Gamepads::TakeFrame(float seconds) {
    for (Pad& pad : pads_) {
        if (pad.controller == nullptr) continue;
        int x = pad.dpad[3] ? 1 : pad.dpad[2] ? -1 : 0;
        int y = pad.dpad[1] ? 1 : pad.dpad[0] ? -1 : 0;
        // The stick counts only while the D-pad gives no direction at all; the two are never
        // mixed.
        if (x == 0 && y == 0) {
            x = pad.stickX;
            y = pad.stickY;
        }
        // A diagonal goes one way at a time: the way it went first keeps going.
        if (x != 0 && y != 0) {
            // With (0, 1) held, a move to (1, 1) stays (0, 1) and the repeat timer runs on. From
            // rest, a diagonal goes sideways.
            if (pad.heldY != 0) {
                x = 0;
            } else {
                y = 0;
            }
        }
        if (x != pad.heldX || y != pad.heldY) {
            pad.heldX = x;
            pad.heldY = y;
            pad.repeatIn = kRepeatDelay;
            frame_.Add(PadFrame{x, y});
        } else if (x != 0 || y != 0) {
            pad.repeatIn -= seconds;
            if (pad.repeatIn <= 0.0f) {
                // Adding the period carries the overshoot over: at -0.006 the next wait is 0.006
                // shorter, which keeps the average rate independent of frame length.
                pad.repeatIn += kRepeatPeriod;
                // A long stall (a dragged window) repeats once, not for every period it missed.
                if (pad.repeatIn <= 0.0f) pad.repeatIn = kRepeatPeriod;
                frame_.Add(PadFrame{x, y});
            }
        }
        // Left counts as positive and right as negative, so equal pulls cancel out.
        const float wheel = TriggerAmount(pad.leftTrigger) - TriggerAmount(pad.rightTrigger);
        frame_.scroll += static_cast<float>(FocusNavigator::kTriggerNotchesPerSecond) * wheel * seconds;
    }
    const PadFrame frame = frame_;
    frame_ = PadFrame{};
    releaser_ = -1;
    return frame;
}

}  // namespace tarvokan::app
