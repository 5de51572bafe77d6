#pragma once

#include <algorithm>

#include "core/ProgressionFormula.h"
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class TouchCameraController;

// Ties the game together: the second half of start-up, play time, the progression formula, the
// world-hit test, the gym camera and the overlay flags, and vibration.
class GameplayManager final : public engine::Component {
public:
    GameplayManager(engine::SceneObject& owner, Scene& scene);

    engine::Event<int> OnMinutePlayed;

    // The settings' "Reminders" off: no notifications are scheduled when the game loses focus.
    bool disableOption3 = false;
    bool disableOption4 = false;
    bool disableVibrations = false;
    engine::Camera* mainCam = nullptr;
    engine::SceneObject* cameraHolder = nullptr;
    bool filmingForAd = false;
    bool isEggActive = false;
    bool isDinoMenuActive = false;
    bool isSkippingEgg = false;
    // Seconds played. Kept in double: a float adding 1/60 s a frame falls 3 % behind in a day and stops
    // growing after about six; the save keeps a float, which holds whole seconds for about 194 days.
    double totalPlayTime = 0.0;
    int numMinutesPlayed = 0;  // whole minutes of totalPlayTime, 0..kMaxCount
    bool isCountingPlayTime = true;

    // Looks up what the component needs on its object and on the camera rig, once the scene is built.
    void Awake();

    void SetupGame(float passedOfflineSeconds);
    // Time away applied to the running game as the start-up applies it (offline production, the
    // stash announced, the away card), for a game brought back without building its scene again.
    void ApplyTimeAway(float passedOfflineSeconds);
    void Update(float deltaTime);

    void ToggleCountingPlayTime(bool isEnabled) { isCountingPlayTime = isEnabled; }
    int GetMinutesPlayed() const { return numMinutesPlayed; }
    // Play time counted outside the frames (a simulated minute passed as time away), with the whole
    // minutes it makes; no minute is announced.
    void AddPlayTimeAway(double seconds);
    void ToggleMainCam(bool isEnabled);
    void ToggleEggStatus(bool isActive) { isEggActive = isActive; }
    void ToggleDinoMenuStatus(bool isActive) { isDinoMenuActive = isActive; }
    bool GetGymStatus() const;
    bool GetOverlayStatus() const { return isEggActive || isDinoMenuActive; }
    void Vibrate(int type);
    void LongVibrate(int type, float duration);
    void RequestReview(float reviewDelay);

    // The progression formula: level-dependent numbers of the whole game come from it.
    static double GetScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue,
                                 int baseValue) {
        return ScaledValue(passedLevel, additionalLevels, tierValue, scaleValue, baseValue);
    }
    static float GetScaledValue(int passedLevel, int additionalLevels, float tierValue, float scaleValue,
                                float baseValue) {
        return ScaledValue(passedLevel, additionalLevels, tierValue, scaleValue, baseValue);
    }

    // Did the first touch (or the mouse) hit something on these layers, not over the UI and with no overlay open?
    bool RaycastTouchPosition(const engine::Camera& passedCam, std::uint32_t passedLayer) const;
    bool RaycastMousePosition(const engine::Camera& passedCam, std::uint32_t passedLayer) const;
    // Whether a ray through the canvas point hits something on these layers.
    bool HitsWorld(const engine::Camera& camera, glm::vec2 screenPoint, std::uint32_t layerMask) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();
    void ELoad();
    // numMinutesPlayed from totalPlayTime: its whole minutes, within the save table's bound.
    void CountWholeMinutes();
    // The offline tick count of the start-up, with the away summary begun for it.
    float BeginAway(float passedOfflineSeconds);

    Scene& scene_;
    TouchCameraController* touchCameraController_ = nullptr;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
