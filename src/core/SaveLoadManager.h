#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/LocalNotifications.h"
#include "engine/SceneObject.h"
#include "engine/UtcTime.h"

namespace tarvokan {

class Scene;

// Starts the game from the store and keeps it saved: on focus loss, pause and quit it stamps the time
// (never earlier than the time already stored) and asks every persistent component to write its keys;
// on focus loss it also schedules the three call-back notifications (unless the player switched the
// reminders off), which a return cancels.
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
    double lastOfflineSeconds_ = 0.0;
};

}  // namespace tarvokan
