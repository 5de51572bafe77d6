#include "harness/TestGame.h"

#include <stdexcept>

#include "scene/SceneBuilder.h"
#include "ui/FocusNavigator.h"

namespace tarvokan::harness {

namespace {

GameContent LoadShippedContent() {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (auto* error = std::get_if<ContentError>(&loaded)) throw std::runtime_error(error->message);
    return std::get<GameContent>(std::move(loaded));
}

}  // namespace

TestGame::TestGame(engine::UtcTime now) : store(&log), content(LoadShippedContent()) {
    clock.FixUtcStart(now);
    // Most tests are about the gym and want the starter owned from the first frame; the egg's own
    // tests switch this back off to start on the tutorial egg as a new game does.
    content.dinosaurs.startup.isSkippingEgg = true;
    // Likewise they start past the tutorial; its own tests switch it back on and start from the egg.
    content.dinosaurs.startup.skipTutorial = true;
    // Recorders grow as they record; room up front keeps allocation counts about the game (the sound
    // recorder is a ring of fixed size).
    haptics.played.reserve(4096);
}

TestGame::~TestGame() = default;

void TestGame::Start() {
    // The old scene lets go of its provider before a new provider replaces it.
    scene_.reset();
    houseAds_ = std::make_unique<HouseAdProvider>(houseAdSettings, log);
    AdProvider& provider = ads != nullptr ? *ads : *houseAds_;
    engine::AudioManager& audioManager = sound != nullptr ? *sound : audio;
    scene_ = BuildScene(SceneServices{store, clock, haptics, notifications, analytics, provider, log, audioManager, content,
                                      settings, deviceId, 1});
    scene_->Start();
}

void TestGame::Restart(engine::UtcTime now) {
    if (scene_) scene_->OnApplicationQuit();
    RestartAfterKill(now);
}

void TestGame::RestartAfterKill(engine::UtcTime now) {
    scene_.reset();
    clock = engine::Clock{};
    clock.FixUtcStart(now);
    Start();
}

void TestGame::FrameWith(void (*apply)(engine::Input&, glm::vec2), glm::vec2 point, float dt) {
    scene_->input.BeginFrame();
    if (apply != nullptr) apply(scene_->input, point);
    FinishFrame(dt);
}

void TestGame::FinishFrame(float dt) {
    engine::Input& input = scene_->input;
    // As the game's loop runs it: the controllers' queued asks after the mouse and keys.
    scene_->focusNavigator->Apply(input);
    input.MirrorMouseAsTouch();
    scene_->RunFrame(dt);
    scene_->focusNavigator->Refresh(dt);
}

void TestGame::Pad(const PadFrame& pad, float dt) {
    scene_->focusNavigator->Queue(pad);
    RunFrame(dt);
}

void TestGame::RunFrame(float dt) { FrameWith(nullptr, glm::vec2(0.0f), dt); }

void TestGame::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) RunFrame(dt);
}

void TestGame::RunSeconds(float seconds, float dt) { RunFrames(static_cast<int>(seconds / dt + 0.5f), dt); }

void TestGame::TapAt(glm::vec2 canvasPoint) {
    FrameWith(
        [](engine::Input& input, glm::vec2 point) {
            input.SetMousePosition(point);
            input.SetMouseButton(0, true);
        },
        canvasPoint, kStep);
    FrameWith([](engine::Input& input, glm::vec2) { input.SetMouseButton(0, false); }, canvasPoint, kStep);
}

void TestGame::Tap(const std::string& widgetPath) { TapAt(Widget(widgetPath).CanvasRect().Center()); }

void TestGame::PressKey(engine::Key key) {
    scene_->input.BeginFrame();
    scene_->input.PressKey(key);
    FinishFrame(kStep);
}

engine::Widget& TestGame::Widget(const std::string& path) const {
    engine::Widget* widget = scene_->widgetPaths.Find(path);
    if (widget == nullptr) throw std::runtime_error("no widget has the path " + path);
    return *widget;
}

const std::string& TestGame::TextOf(const std::string& path) const {
    auto* text = dynamic_cast<engine::Text*>(&Widget(path));
    if (text == nullptr) throw std::runtime_error(path + " is not a text");
    return text->text;
}

}  // namespace tarvokan::harness
