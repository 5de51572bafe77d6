/*
 * Owns the services and the scene of a windowless game and drives them from code. Start builds a
 * scene on the long-lived save store, and Quit ends it, so progress passes from one scene to the
 * next through that store. Input calls only queue; RunFrame hands the queue to the scene's input
 * and then steps the scene, so Start has to come before any frame.
 */
#include "tools/HeadlessGame.h"

#include "core/GameplayManager.h"
#include "scene/SceneBuilder.h"

namespace tarvokan::app {

HeadlessGame::HeadlessGame(const GameContent& content, std::uint64_t seed, engine::UtcTime start, bool adsOn)
    : content_(content), seed_(seed), adsOn_(adsOn), store_(&log_) {
    clock_.FixUtcStart(start);
}

HeadlessGame::~HeadlessGame() { Quit(); }

void HeadlessGame::Start() {
    // The old scene goes first, because it was built with the ad provider that the next line
    // replaces.
    scene_.reset();
    ads_ = std::make_unique<HouseAdProvider>(HouseAdSettings{adsOn_, HouseAdFailure::None}, log_);
    scene_ = BuildScene(SceneServices{store_, clock_, haptics_, notifications_, analytics_, *ads_, log_, audio_, content_,
                                      ServiceSettings{}, std::string(), seed_});
    scene_->Start();
    ++starts_;
}

void HeadlessGame::Quit() {
    // A second call finds no scene and does nothing, so the destructor may follow an explicit
    // Quit.
    if (scene_) scene_->OnApplicationQuit();
    scene_.reset();
}

void HeadlessGame::StartAfter(double awaySeconds) {
    // Read before the clock is replaced below, or the time already played would be lost.
    const engine::UtcTime back = engine::AddSeconds(clock_.UtcNow(), awaySeconds);
    Quit();
    clock_ = engine::Clock{};
    clock_.FixUtcStart(back);
    // Queued input was meant for the scene that is gone, and the new one starts with the pointer
    // up.
    pressed_ = pendingPress_ = pendingRelease_ = pendingMove_ = false;
    pendingKey_ = -1;
    Start();
}

void HeadlessGame::ComeBackAfter(double awaySeconds) {
    // Pausing comes before the clock moves, so the scene goes to the background at the old time
    // and returns at the new one.
    scene_->OnApplicationPause(true);
    clock_.FixUtcStart(engine::AddSeconds(clock_.UtcNow(), awaySeconds));
    scene_->gameplayManager->ApplyTimeAway(static_cast<float>(awaySeconds));
    scene_->OnApplicationPause(false);
}

void HeadlessGame::Press(glm::vec2 canvasPoint) {
    pendingPress_ = true;
    // The later of two calls before a frame wins, so a tap needs a frame between press and
    // release.
    pendingRelease_ = false;
    pressPoint_ = canvasPoint;
}

void HeadlessGame::Release() {
    pendingRelease_ = true;
    pendingPress_ = false;
}

void HeadlessGame::MovePointer(glm::vec2 canvasPoint) {
    pendingMove_ = true;
    pressPoint_ = canvasPoint;
}

void HeadlessGame::PressKey(engine::Key key) { pendingKey_ = static_cast<int>(key); }

void HeadlessGame::RunFrame(float step) {
    engine::Input& input = scene_->input;
    input.BeginFrame();
    if (pendingPress_) {
        input.SetMousePosition(pressPoint_);
        input.SetMouseButton(0, true);
        pressed_ = true;
    } else if (pendingMove_) {
        input.SetMousePosition(pressPoint_);
    }
    if (pendingRelease_) {
        input.SetMouseButton(0, false);
        pressed_ = false;
    }
    pendingPress_ = pendingRelease_ = pendingMove_ = false;
    if (pendingKey_ >= 0) input.PressKey(static_cast<engine::Key>(pendingKey_));
    pendingKey_ = -1;
    // Runs after the mouse changes above, so the touch matches this frame's pointer.
    input.MirrorMouseAsTouch();
    scene_->RunFrame(step);
}

engine::Widget* HeadlessGame::Shown(std::string_view path) const {
    engine::Widget* widget = scene_->widgetPaths.Find(path);
    if (widget == nullptr || !widget->ActiveInHierarchy()) return nullptr;
    return widget;
}

bool HeadlessGame::CanTap(const engine::Widget* widget) const {
    if (widget == nullptr || !widget->ActiveInHierarchy()) return false;
    if (const auto* button = dynamic_cast<const engine::Button*>(widget); button != nullptr && !button->interactable) {
        return false;
    }
    return scene_->uiEvents->HitTest(widget->CanvasRect().Center()) == widget;
}

}  // namespace tarvokan::app
