#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Key.h"

namespace tarvokan::app {

// One line of an input script: "at 1.5 tap 540 1800", "at 2 hold incomeGymUI.gymButton 0.5",
// "at 3 drag 540 1400 540 600 0.5", "at 4 drag dinoUI.dinoScrollRect 0 -800 0.5", ...
struct ScriptCommand {
    enum class Kind { Tap, Hold, Drag, Key, FocusLost, FocusGained, Pause, Resume, Quit };

    Kind kind = Kind::Tap;
    int line = 0;
    std::string text;
    double time = 0.0;
    // Pointer commands aim at a canvas point or at the centre of the widget with this path.
    std::string widgetPath;
    glm::vec2 point{0.0f};
    // A drag moves the pressed pointer by this many canvas units, evenly from press to release.
    glm::vec2 dragOffset{0.0f};
    // Seconds a hold or a drag keeps the pointer down.
    double holdSeconds = 0.0;
    engine::Key key = engine::Key::A;
    // Frames counted from frame 0: the command fires on beginFrame; a pointer is released on endFrame.
    long beginFrame = 0;
    long endFrame = 0;

    bool IsPointer() const { return kind == Kind::Tap || kind == Kind::Hold || kind == Kind::Drag; }
};

struct Script {
    std::vector<ScriptCommand> commands;
};

struct ScriptParse {
    std::optional<Script> script;
    // "script line 3: at 1 tap nowhere: <reason>"
    std::string error;
};

// Times are seconds of game time from the first frame, mapped to frames with the fixed step `dt`:
// a command at t fires on frame llround(t / dt).
ScriptParse ParseScript(std::string_view text, double dt);

}  // namespace tarvokan::app
