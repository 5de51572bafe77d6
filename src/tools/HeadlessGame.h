#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/DesktopServices.h"
#include "core/Scene.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/DebugLog.h"
#include "engine/LocalNotifications.h"
#include "engine/MemorySaveStore.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {

// Analytics nobody reads: a long headless run would otherwise keep every call.
class DiscardingAnalyticsSink final : public AnalyticsSink {
public:
    void Send(const AnalyticsRecord&) override {}
};

// The whole game without a window or a file: the content it is given, a save in memory (never the
// player's), a UTC clock fixed at `start` that follows the frames, and services that keep nothing, so
// that a run of days holds the memory it held after its first minutes. The balance simulator and the
// soak drive it the way a player's hands would: presses and releases on the canvas, keys, focus.
class HeadlessGame {
public:
    HeadlessGame(const GameContent& content, std::uint64_t seed, engine::UtcTime start, bool adsOn);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Start();
    // Quits as closing the game does (the scene saves and is gone); StartAfter then starts again on the
    // same save `awaySeconds` later: the game's own catch-up of the time away.
    void Quit();
    void StartAfter(double awaySeconds);
    // The game goes to the background (and saves), `awaySeconds` pass, and it comes back with the
    // time away applied by the start-up's own offline production, on the same scene.
    void ComeBackAfter(double awaySeconds);
    // Scenes built so far: a widget found in one scene belongs to that start only.
    int Starts() const { return starts_; }

    // The pointer goes down (or up) at the start of the next frame; a key is pressed on it.
    void Press(glm::vec2 canvasPoint);
    void Release();
    // Moves the held pointer there on the next frame (a drag).
    void MovePointer(glm::vec2 canvasPoint);
    void PressKey(engine::Key key);
    bool IsPressed() const { return pressed_; }
    // One frame: the queued input, touch 0 from the mouse, then the scene.
    void RunFrame(float step);

    // The widget with this path, when it exists and shows; null otherwise.
    engine::Widget* Shown(std::string_view path) const;
    // Whether a tap at the widget's centre reaches it: shown, interactable, on an enabled canvas and not
    // under another widget.
    bool CanTap(const engine::Widget* widget) const;
    Scene& scene() const { return *scene_; }
    engine::MemorySaveStore& store() { return store_; }
    const engine::Clock& clock() const { return clock_; }

private:
    const GameContent& content_;
    std::uint64_t seed_;
    bool adsOn_;
    engine::DebugLog log_;
    engine::MemorySaveStore store_;
    engine::Clock clock_;
    LoggingHaptics haptics_{log_};
    engine::MemoryNotifications notifications_;
    DiscardingAnalyticsSink analytics_;
    engine::SilentAudio audio_;
    std::unique_ptr<HouseAdProvider> ads_;
    std::unique_ptr<Scene> scene_;
    // Input for the next frame.
    bool pendingPress_ = false;
    bool pendingRelease_ = false;
    bool pendingMove_ = false;
    bool pressed_ = false;
    glm::vec2 pressPoint_{0.0f};
    int pendingKey_ = -1;
    int starts_ = 0;
};

}  // namespace tarvokan::app
