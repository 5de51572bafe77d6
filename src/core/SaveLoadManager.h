#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/LocalNotifications.h"
#include "engine/SceneObject.h"
#include "engine/UtcTime.h"

namespace tarvokan {

class Scene;

// Starts the game from the store and keeps it saved: every few seconds of clock time, and on focus
// loss, pause and quit, it stamps the time (never earlier than the time already stored) and asks every
// persistent component to write its keys, so that a kill costs only the last few seconds and never pays
// the time away again; on focus loss it also schedules the three call-back notifications (unless the
// player switched the reminders off), which a return cancels.
class SaveLoadManager final : public engine::Component {
public:
    SaveLoadManager(engine::SceneObject& owner, Scene& scene);

    engine::Event<> OnGameSaved;
    engine::Event<> OnLoadGyms;
    bool isLoaded = false;

    // The scene start: load everything, then initialise notifications and cancel pending ones.
    void StartScene();

    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    // Last in each frame before its commit: the whole save, once kSaveEverySeconds of clock time have
    // passed since the last one.
    void Update();

    static constexpr double kSaveEverySeconds = 6.0;

    // The offline seconds the last load measured.
    double LastOfflineSeconds() const { return lastOfflineSeconds_; }

private:
    void ESave();
    void ELoad();
    void HandleLoading(engine::UtcTime savedDateTime);
    void ScheduleNotification(double delaySeconds, const std::string& subtitleString, const std::string& bodyString);
    static engine::NotificationContent PrepareNotificationContent(const std::string& subtitleString,
                                                                  const std::string& bodyString);

    Scene& scene_;
    double lastOfflineSeconds_ = 0.0;  // from the saved time to the clock at the last load
    // The clock at the last global save (or the start).
    engine::UtcTime lastSaveAt_{};
};

}  // namespace tarvokan
