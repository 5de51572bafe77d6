#pragma once

#include "app/Script.h"
#include "core/Scene.h"

namespace tarvokan::app {

// Feeds a parsed script into the scene frame by frame, as a player's hands would.
class ScriptPlayer {
public:
    ScriptPlayer(Script script, Scene& scene) : script_(std::move(script)), scene_(scene) {}

    // Every widget path must name a widget before frame 0; returns the first line that does not.
    std::string CheckWidgetPaths() const;
    // Applies the pointer and keys of this frame to the input (after Input::BeginFrame) and runs
    // lifecycle commands. Returns false once a quit command has run.
    bool ApplyFrame(long frame);
    // The commands that never ran (the run ended first): one warning line, or empty. A quit that ran
    // ran, even on frame 0.
    std::string UnrunWarning() const;

private:
    glm::vec2 PointOf(const ScriptCommand& command) const;
    // A pad command's first frame, and a held A's or trigger's frames after it.
    void StartPad(const ScriptCommand& command);
    void ContinuePads(long frame);

    Script script_;
    Scene& scene_;
    // The first command not yet run: every one before it has.
    std::size_t next_ = 0;
    const ScriptCommand* activePointer_ = nullptr;
    // Canvas point where the active pointer pressed: a drag moves on from it even when the widget it
    // began on moves away (a scrolled list).
    glm::vec2 pressedAt_{0.0f};
    // The controller's held A and held trigger, each until its end frame.
    const ScriptCommand* heldPadA_ = nullptr;
    const ScriptCommand* heldTrigger_ = nullptr;
};

}  // namespace tarvokan::app
