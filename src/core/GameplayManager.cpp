/*
 * Runs the second half of start-up, counts play time and decides whether a press reaches the
 * world. Both SetupGame and ApplyTimeAway begin the shared away summary first, let the dinosaur
 * manager work with the tick count, and offer the summary to the card last. Update adds frame time
 * and announces whole minutes, while the save event writes the total to the store. The egg and
 * dinosaur menu flags block world presses.
 */
#include "core/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoManager.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "services/RequestReview.h"
#include "tutorial/TutorialManager.h"
#include "ui/AwayCardUI.h"
#include "ui/UIManager.h"

namespace tarvokan {

GameplayManager::GameplayManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void GameplayManager::Awake() {
    if (cameraHolder != nullptr) touchCameraController_ = cameraHolder->GetComponent<TouchCameraController>();
}

void GameplayManager::OnEnable() {
    // The handler captures this, so the subscription is kept in a member and reset in OnDisable.
    // While the component is disabled, a save does not write the play time.
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void GameplayManager::OnDisable() { saveSubscription_.Reset(); }

void GameplayManager::ESave() {
    // The float of the save: capped at its range rather than written as infinity.
    const double saved = std::min(totalPlayTime, static_cast<double>(std::numeric_limits<float>::max()));
    scene_.store.SetFloat("totalPlayTime", static_cast<float>(saved));
}

void GameplayManager::ELoad() {
    totalPlayTime = static_cast<double>(scene_.store.GetFloat("totalPlayTime", 0.0f));
    // NaN has to be caught here: it would make each later minute comparison in Update false, and
    // casting it to int is undefined.
    if (!std::isfinite(totalPlayTime) || totalPlayTime < 0.0) {
        scene_.log.Write("save: totalPlayTime is not a play time; counting from zero");
        totalPlayTime = 0.0;
    }
    CountWholeMinutes();
}

void GameplayManager::CountWholeMinutes() {
    // The minutes of a huge float would not fit an int.
    const double minutes = std::floor(totalPlayTime / 60.0);
    // The bound is applied while the value is still a double, before the cast. For example, 150 s
    // gives floor(2.5) = 2 minutes.
    numMinutesPlayed = static_cast<int>(std::min(minutes, static_cast<double>(kMaxCount)));
}

void GameplayManager::AddPlayTimeAway(double seconds) {
    totalPlayTime += seconds;
    // Recounting moves the minute count past the added time, so Update does not announce it
    // afterwards. From 50 s, adding 60 s gives 110 s and 1 minute, and the next announcement comes
    // at 120 s.
    CountWholeMinutes();
}

float GameplayManager::BeginAway(float passedOfflineSeconds) {
    // Single precision on purpose: the tick count is a float that is widened for the roster.
    const float offlineTicks = OfflineTickCount(passedOfflineSeconds, scene_.gymManager->maxGymTime);
    AwaySummary& away = scene_.awaySummary;
    // Cleared before anything is filled in, so gains from an earlier return do not mix with this
    // one.
    away.Clear();
    away.secondsAway = static_cast<double>(passedOfflineSeconds);
    // Only the summary's count is floored at 0; the returned count keeps its sign for the dinosaur
    // manager.
    away.ticks = std::max(static_cast<double>(offlineTicks), 0.0);
    return offlineTicks;
}

void GameplayManager::SetupGame(float passedOfflineSeconds) {
    ELoad();
    // The tick count uses maxGymTime as it stands before SetupGymManager runs. It must also
    // precede the dinosaur set-up, which takes the ticks.
    const float offlineTicks = BeginAway(passedOfflineSeconds);
    scene_.gymManager->SetupGymManager();
    scene_.tutorialManager->SetupTutorialManager();
    scene_.dinoManager->SetupDinoManager(static_cast<double>(offlineTicks));
    scene_.resourceManager->SetupResourceManager();
    if (scene_.awayCardUI != nullptr) scene_.awayCardUI->ShowIfEarned(scene_.awaySummary);
}

// Leaves out the loading and the gym and tutorial set-up of SetupGame, because the running game
// already has them; loading again would replace the current play time with the stored one.
void GameplayManager::ApplyTimeAway(float passedOfflineSeconds) {
    const float offlineTicks = BeginAway(passedOfflineSeconds);
    scene_.dinoManager->ApplyOfflineProduction(static_cast<double>(offlineTicks));
    scene_.dinoManager->CalculateCurrentIncome();
    scene_.resourceManager->SetupResourceManager();
    if (scene_.awayCardUI != nullptr) scene_.awayCardUI->ShowIfEarned(scene_.awaySummary);
}

void GameplayManager::Update(float deltaTime) {
    if (!isCountingPlayTime) return;
    totalPlayTime += static_cast<double>(deltaTime);
    // One minute a frame at most: a very long frame catches up over the following frames.
    if (numMinutesPlayed < kMaxCount && totalPlayTime >= static_cast<double>(numMinutesPlayed + 1) * 60.0) {
        // Raising the count by one keeps the announced numbers in sequence. A 150 s frame from
        // zero announces minute 1 now and minute 2 on the next counted frame.
        numMinutesPlayed = SaturatingIncrement(numMinutesPlayed, kMaxCount);
        scene_.dinoManager->TimePlayed(numMinutesPlayed);
        if (OnMinutePlayed.HasSubscribers()) OnMinutePlayed.Raise(numMinutesPlayed);
    }
}

void GameplayManager::ToggleMainCam(bool isEnabled) {
    // The health canvas must exist, whereas the camera, its holder and its controller may be null.
    // GetGymStatus later reads the enabled state set on mainCam.
    scene_.uiManager->InWorldHealthCanvas->enabled = isEnabled;
    if (mainCam != nullptr) mainCam->enabled = isEnabled;
    if (cameraHolder != nullptr) cameraHolder->SetActive(isEnabled);
    if (touchCameraController_ != nullptr) touchCameraController_->SetEnabled(isEnabled);
}

bool GameplayManager::GetGymStatus() const {
    return mainCam != nullptr && mainCam->enabled && !isEggActive && !isDinoMenuActive;
}

void GameplayManager::Vibrate(int type) {
    if (disableVibrations) return;
    switch (type) {
    case 0:
    case 2: scene_.haptics.PlayImpact(engine::HapticKind::LightImpact); break;
    case 1: scene_.haptics.PlayImpact(engine::HapticKind::MediumImpact); break;
    default: break;
    }
}

void GameplayManager::LongVibrate(int type, float duration) {
    if (disableVibrations || type != 0) return;
    scene_.haptics.PlayContinuous(0.25f, 0.1f, duration);
}

void GameplayManager::RequestReview(float reviewDelay) {
    // The type is qualified because, inside this class, the plain name means this method. Without
    // that component on the owner, the request is dropped.
    if (auto* review = Owner().GetComponent<tarvokan::RequestReview>()) review->CallForReview(reviewDelay);
}

bool GameplayManager::HitsWorld(const engine::Camera& camera, glm::vec2 screenPoint, std::uint32_t layerMask) const {
    const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    // INFINITY leaves the ray without a distance limit. The hit details are discarded, since
    // callers only need to know whether something was struck.
    return scene_.physics.Raycast(ray, INFINITY, layerMask, &hit);
}

bool GameplayManager::RaycastTouchPosition(const engine::Camera& passedCam, std::uint32_t passedLayer) const {
    // Tested first because touch 0 exists only when there is at least one touch; further fingers
    // are not considered.
    if (scene_.input.TouchCount() == 0) return false;
    const engine::Touch& touch = scene_.input.GetTouch(0);
    if (!HitsWorld(passedCam, touch.position, passedLayer)) return false;
    if (scene_.uiEvents->IsPointerOverUI(touch.fingerId)) return false;
    return !isEggActive && !isDinoMenuActive;
}

bool GameplayManager::RaycastMousePosition(const engine::Camera& passedCam, std::uint32_t passedLayer) const {
    if (!HitsWorld(passedCam, scene_.input.MousePosition(), passedLayer)) return false;
    if (scene_.uiEvents->IsMouseOverUI()) return false;
    return !isEggActive && !isDinoMenuActive;
}

}  // namespace tarvokan
