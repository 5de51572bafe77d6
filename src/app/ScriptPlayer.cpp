/*
 * Plays a parsed script into the scene's input, one frame at a time. Within a frame, what is
 * already held is moved on or released first, then the commands now due start. Held presses are
 * kept as pointers into script_.commands, so that list must not change during a run.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>

#include "ui/FocusNavigator.h"

namespace tarvokan::app {

std::string ScriptPlayer::CheckWidgetPaths() const {
    for (const ScriptCommand& command : script_.commands) {
        if (!command.widgetPath.empty() && scene_.widgetPaths.Find(command.widgetPath) == nullptr) {
            return "script line " + std::to_string(command.line) + ": " + command.text + ": no widget has this path";
        }
    }
    return {};
}

// Looks the widget up at each call, so one that has moved is aimed at where it is now; if it
// cannot be found, the command's own point is used.
glm::vec2 ScriptPlayer::PointOf(const ScriptCommand& command) const {
    if (command.widgetPath.empty()) return command.point;
    const engine::Widget* widget = scene_.widgetPaths.Find(command.widgetPath);
    return widget != nullptr ? widget->CanvasRect().Center() : command.point;
}

void ScriptPlayer::StartPad(const ScriptCommand& command) {
    using Button = ScriptCommand::PadButton;
    PadFrame pad;
    switch (command.padButton) {
    case Button::Up: pad.moveY = -1; break;
    case Button::Down: pad.moveY = 1; break;
    case Button::Left: pad.moveX = -1; break;
    case Button::Right: pad.moveX = 1; break;
    case Button::A:
        pad.pressDown = true;
        heldPadA_ = &command;
        break;
    case Button::B: pad.back = true; break;
    case Button::LeftTrigger:
    case Button::RightTrigger: heldTrigger_ = &command; break;
    }
    if (scene_.focusNavigator != nullptr) scene_.focusNavigator->Queue(pad);
}

void ScriptPlayer::ContinuePads(long frame) {
    PadFrame pad;
    if (heldPadA_ != nullptr && heldPadA_->endFrame == frame) {
        pad.pressUp = true;
        heldPadA_ = nullptr;
    }
    if (heldTrigger_ != nullptr) {
        // Dropped on the end frame itself, so the last scroll falls on endFrame - 1 and the
        // division below cannot be by zero.
        if (heldTrigger_->endFrame <= frame) {
            heldTrigger_ = nullptr;
        } else {
            // The left trigger shows what is above, the right what is below, evenly over the time held.
            const double notches = FocusNavigator::kTriggerNotchesPerSecond * heldTrigger_->holdSeconds /
                                   static_cast<double>(heldTrigger_->endFrame - heldTrigger_->beginFrame);
            const bool up = heldTrigger_->padButton == ScriptCommand::PadButton::LeftTrigger;
            // The frames add up to the rate times holdSeconds: 0.5 s over 30 frames gives each
            // frame a sixtieth of the per-second rate.
            pad.scroll = static_cast<float>(up ? notches : -notches);
        }
    }
    if (pad.Any() && scene_.focusNavigator != nullptr) scene_.focusNavigator->Queue(pad);
}

bool ScriptPlayer::ApplyFrame(long frame) {
    engine::Input& input = scene_.input;
    ContinuePads(frame);
    if (activePointer_ != nullptr && activePointer_->kind == ScriptCommand::Kind::Drag) {
        // Evenly from the press to the release, which comes at the far end.
        const ScriptCommand& drag = *activePointer_;
        // A drag by (0, -800) from frame 300 to 330 stands at (0, -400) on frame 315.
        const float done =
            static_cast<float>(frame - drag.beginFrame) / static_cast<float>(drag.endFrame - drag.beginFrame);
        input.SetMousePosition(pressedAt_ + drag.dragOffset * std::min(done, 1.0f));
    }
    if (activePointer_ != nullptr && activePointer_->endFrame == frame) {
        // Aimed again, so the release follows a widget that moved while pressed; a drag was
        // already placed above.
        if (activePointer_->kind != ScriptCommand::Kind::Drag) input.SetMousePosition(PointOf(*activePointer_));
        input.SetMouseButton(0, false);
        activePointer_ = nullptr;
    }
    bool keepRunning = true;
    // Stops at the first command for a later frame, so the list has to be in frame order.
    while (next_ < script_.commands.size() && script_.commands[next_].beginFrame <= frame) {
        const ScriptCommand& command = script_.commands[next_++];
        using Kind = ScriptCommand::Kind;
        switch (command.kind) {
        case Kind::Tap:
        case Kind::Hold:
        case Kind::Drag:
            pressedAt_ = PointOf(command);
            input.SetMousePosition(pressedAt_);
            input.SetMouseButton(0, true);
            activePointer_ = &command;
            break;
        case Kind::Key: input.PressKey(command.key); break;
        case Kind::FocusLost: scene_.OnApplicationFocus(false); break;
        case Kind::FocusGained: scene_.OnApplicationFocus(true); break;
        case Kind::Pause: scene_.OnApplicationPause(true); break;
        case Kind::Resume: scene_.OnApplicationPause(false); break;
        case Kind::Quit: keepRunning = false; break;
        case Kind::Pad:
            StartPad(command);
            // ContinuePads already ran this frame, before this command started; without a second
            // call a trigger would miss its first frame of scroll.
            ContinuePads(frame);
            break;
        }
        if (!keepRunning) break;
    }
    return keepRunning;
}

std::string ScriptPlayer::UnrunWarning() const {
    // Commands behind a quit count too, even those due on the quit's own frame.
    if (next_ >= script_.commands.size()) return {};
    const std::size_t late = script_.commands.size() - next_;
    return "script: " + std::to_string(late) + " command(s) from line " + std::to_string(script_.commands[next_].line) +
           " come after the last frame and did not run";
}

}  // namespace tarvokan::app
