#pragma once

#include <SDL.h>

#include <array>

#include "engine/DebugLog.h"
#include "ui/FocusNavigator.h"

namespace tarvokan::app {

// The game controllers, through SDL's game controller API and its mapping database (built in, plus
// any the SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE settings add): each is opened as it
// is plugged in and let go as it goes, and what they do is read into the frame's PadFrame. Any of them
// moves the focus; one press of A at a time, by whichever controller began it. A joystick without a
// mapping is not a game controller and is left alone. One unplugged while its A is down cancels the
// press (no click).
class Gamepads {
public:
    static constexpr int kMaxPads = 4;
    static constexpr int kStickOn = 16000;   // of 32767: past this the stick counts as pushed
    static constexpr int kStickOff = 9000;   // back inside this it counts as let go
    static constexpr int kTriggerDeadZone = 3000;  // of 32767: a trigger at rest may read a little
    static constexpr float kRepeatDelay = 0.4f;    // seconds a direction is held before it repeats
    static constexpr float kRepeatPeriod = 0.12f;  // seconds between the repeats

    explicit Gamepads(engine::DebugLog& log) : log_(log) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; the controllers plugged in already arrive as events.
    bool Open();
    // One event of the window's queue: true when it was a controller's.
    bool HandleEvent(const SDL_Event& event);
    // What the frame's events asked, with the held directions repeating and the triggers turning the
    // wheel for `seconds`; the next frame starts empty.
    PadFrame TakeFrame(float seconds);
    int Count() const;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<bool, 4> dpad{};  // up, down, left, right held
        int stickX = 0;              // the stick's pushed side: -1, 0 or 1
        int stickY = 0;
        int heldX = 0;               // the direction held last frame, pad before stick
        int heldY = 0;
        float repeatIn = 0.0f;       // seconds until the held direction steps again
        int leftTrigger = 0;         // 0 to 32767
        int rightTrigger = 0;
    };

    Pad* Find(SDL_JoystickID id);
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id);
    void OnButton(Pad& pad, Uint8 button, bool down);
    void OnAxis(Pad& pad, Uint8 axis, Sint16 value);

    engine::DebugLog& log_;
    bool open_ = false;
    std::array<Pad, kMaxPads> pads_{};
    // The controller whose A holds the press, or -1.
    SDL_JoystickID presser_ = -1;
    // The controller whose A came up this frame, or -1.
    SDL_JoystickID releaser_ = -1;
    PadFrame frame_{};
};

}  // namespace tarvokan::app
