#pragma once

#include <memory>
#include <string>

#include "core/Scene.h"
#include "engine/MemorySaveStore.h"
#include "engine/UtcTime.h"
#include "services/HouseAdProvider.h"
#include "ui/FocusNavigator.h"

namespace tarvokan::harness {

// A whole headless game: memory store, fixed clock, recording services, seeded random. A test builds
// one, starts it, runs frames, taps named widgets, presses keys and reads widgets back.
class TestGame {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // The clock reads `now` at start and then advances with the frames.
    explicit TestGame(engine::UtcTime now = *engine::ParseIso8601("2026-12-23T10:00:00.000Z"));
    ~TestGame();

    // Builds the scene on the current store (so a second game on the same store is a restart).
    void Start();
    void Restart(engine::UtcTime now);
    // A restart after a kill: no quit save, the store holds only what the frames wrote.
    void RestartAfterKill(engine::UtcTime now);

    void RunFrame(float dt = kStep);
    void RunFrames(int count, float dt = kStep);
    void RunSeconds(float seconds, float dt = kStep);
    // Press on one frame, release on the next, at the centre of the widget with this path.
    void Tap(const std::string& widgetPath);
    void TapAt(glm::vec2 canvasPoint);
    void PressKey(engine::Key key);
    // A frame with a game controller's asks (a focus step, A down or up, B, the triggers).
    void Pad(const PadFrame& pad, float dt = kStep);
    // The rest of a frame whose mouse and keys are written (after Input::BeginFrame), as the game's
    // loop runs it: the controllers, the touch, the scene.
    void FinishFrame(float dt);

    engine::Widget& Widget(const std::string& path) const;
    const std::string& TextOf(const std::string& path) const;

    Scene& scene() const { return *scene_; }
    engine::MemorySaveStore store;
    engine::Clock clock;
    engine::RecordingHaptics haptics;
    engine::MemoryNotifications notifications;
    RecordingAnalyticsSink analytics;
    engine::DebugLog log;
    engine::RecordingAudio audio;
    // Another sound manager for the scene (a benchmark's real mixer), outliving the game; null: `audio`.
    engine::AudioManager* sound = nullptr;
    // The shipped content, but with the egg and the tutorial skipped (startup.isSkippingEgg, skipTutorial); a
    // test may change it before Start.
    GameContent content;
    ServiceSettings settings;
    // The desktop's house ads, made anew at each start as the program makes them; a test may change
    // these settings before Start, or point `ads` at a provider of its own that outlives the game.
    HouseAdSettings houseAdSettings;
    AdProvider* ads = nullptr;  // null: the house ads
    // What the mediation start-up hands the SDK as the user; empty unless a test sets one.
    std::string deviceId;
    // The house provider of the running scene; there is none before Start.
    HouseAdProvider& houseAds() const { return *houseAds_; }

private:
    void FrameWith(void (*apply)(engine::Input&, glm::vec2), glm::vec2 point, float dt);

    std::unique_ptr<HouseAdProvider> houseAds_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace tarvokan::harness
