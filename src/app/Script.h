#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Key.h"

namespace tarvokan::app {

// One line of an input script: "at 1.5 tap 540 1800", "at 2 hold incomeGymUI.gymButton 0.5",
// "at 3 drag 540 1400 540 600 0.5", "at 4 drag dinoUI.dinoScrollRect 0 -800 0.5", "at 5 pad down",
// "at 6 pad a", "at 7 pad rt 0.5" (a controller: the focus stepped, A pressed, a trigger held), ...
struct ScriptCommand {
    enum class Kind { Tap, Hold, Drag, Key, FocusLost, FocusGained, Pause, Resume, Quit, Pad };
    // A game controller's button, as "pad NAME" names it: a step of the focus, A, B or a trigger.
    enum class PadButton { Up, Down, Left, Right, A, B, LeftTrigger, RightTrigger };

    Kind kind = Kind::Tap;
    int line = 0;
    // The line as messages echo it: trimmed, control characters escaped, at most kMaxEchoBytes.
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
    PadButton padButton = PadButton::A;
    // Frames counted from frame 0: the command fires on beginFrame; a pointer is released on endFrame.
    long beginFrame = 0;
    long endFrame = 0;

    // A controller's A presses the pointer too, where the focus is.
    bool IsPointer() const {
        return kind == Kind::Tap || kind == Kind::Hold || kind == Kind::Drag || (kind == Kind::Pad && padButton == PadButton::A);
    }
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// A script is typed or generated line by line; a file larger than this is a mistake (or a device).
inline constexpr std::uintmax_t kMaxScriptBytes = 16u * 1024 * 1024;
// Messages echo at most this much of a line.
inline constexpr std::size_t kMaxEchoBytes = 200;
// The last frame a command may fire on: past any run, and far enough inside the frame counter that a
// release one frame later cannot overflow it.
inline constexpr double kLastScriptFrame = 1e18;

struct ScriptText {
    std::optional<std::string> text;
    // "the script big.txt is larger than 16777216 bytes", naming the file; "the script s.txt cannot be
    // opened: No such file or directory".
    std::string error;
};

// The whole file, read through one descriptor, or why not: anything but a regular file (a directory, a
// device, a FIFO that may never be written) or a file over kMaxScriptBytes is refused before anything
// is read, and a file that grows past the bound as it is read is refused then.
ScriptText ReadScriptFile(const std::filesystem::path& file);

struct ScriptParse {
    std::optional<Script> script;
    // "script line 3: at 1 tap nowhere: <reason>"
    std::string error;
};

// Times are seconds of game time from the first frame, mapped to frames with the fixed step `dt`:
// a command at t fires on frame llround(t / dt), which must not pass kLastScriptFrame.
ScriptParse ParseScript(std::string_view text, double dt);

}  // namespace tarvokan::app
