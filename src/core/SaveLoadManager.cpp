#include "core/SaveLoadManager.h"

#include <algorithm>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "economy/ResourceManager.h"

namespace tarvokan {

namespace {

constexpr double kHour = 3600.0;

struct CallBackNotification {
    double delaySeconds;
    const char* subtitle;
    const char* body;
};

constexpr CallBackNotification kCallBacks[] = {
    {6 * kHour, "Prestige Time", "Your dinos are ready to prestige!"},
    {18 * kHour, "Gym Improvements", "Your gym can be upgraded!"},
    {36 * kHour, "Cash Money", "You're sitting on a ton of wealth!"},
};

}  // namespace

SaveLoadManager::SaveLoadManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void SaveLoadManager::StartScene() {
    ELoad();
    // The time away is paid now: saved with its stamp at once, so that a kill in the next seconds
    // cannot pay it again.
    ESave();
    scene_.notifications.Initialize();
    if (scene_.notifications.IsInitialized()) scene_.notifications.CancelAll();
}

void SaveLoadManager::ESave() {
    // The later of the stored and the current time: a clock set back must not move the save's time
    // back, or setting it right again would pay the difference as time away.
    const engine::UtcTime now = scene_.clock.UtcNow();
    scene_.store.SetDateTime("savedDateTime", std::max(now, scene_.store.GetDateTime("savedDateTime", now)));
    if (OnGameSaved.HasSubscribers()) OnGameSaved.Raise();
    lastSaveAt_ = now;
}

void SaveLoadManager::Update() {
    const engine::UtcTime now = scene_.clock.UtcNow();
    // A clock set back starts the wait again rather than stopping the saves until it catches up.
    if (now < lastSaveAt_) lastSaveAt_ = now;
    if (engine::SecondsBetween(lastSaveAt_, now) >= kSaveEverySeconds) ESave();
}

void SaveLoadManager::ELoad() { HandleLoading(scene_.store.GetDateTime("savedDateTime", scene_.clock.UtcNow())); }

void SaveLoadManager::HandleLoading(engine::UtcTime savedDateTime) {
    isLoaded = true;
    lastOfflineSeconds_ = engine::SecondsBetween(savedDateTime, scene_.clock.UtcNow());
    scene_.resourceManager->ELoad();
    scene_.battleManager->ELoad();
    if (OnLoadGyms.HasSubscribers()) OnLoadGyms.Raise();
    // Setup comes last, after the managers and the OnLoadGyms subscribers have their stored
    // values. The float holds every whole second only up to 16777216, about 194 days;
    // lastOfflineSeconds_ keeps the double.
    scene_.gameplayManager->SetupGame(static_cast<float>(lastOfflineSeconds_));
}

void SaveLoadManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ESave();
        // The settings' "Reminders" switch, off, asks for none.
        if (scene_.notifications.IsInitialized() && !scene_.gameplayManager->disableOption3) {
            for (const CallBackNotification& callBack : kCallBacks) {
                ScheduleNotification(callBack.delaySeconds, callBack.subtitle, callBack.body);
            }
        }
        return;
    }
    if (scene_.notifications.IsInitialized()) scene_.notifications.CancelAll();
}

// Pause saves but schedules nothing, so a pause together with a focus loss does not ask for the
// reminders twice.
void SaveLoadManager::OnApplicationPause(bool paused) {
    if (paused) {
        ESave();
        return;
    }
    if (scene_.notifications.IsInitialized()) scene_.notifications.CancelAll();
}

void SaveLoadManager::OnApplicationQuit() { ESave(); }

void SaveLoadManager::ScheduleNotification(double delaySeconds, const std::string& subtitleString,
                                           const std::string& bodyString) {
    scene_.notifications.Schedule(engine::AddSeconds(scene_.clock.UtcNow(), delaySeconds),
                                  PrepareNotificationContent(subtitleString, bodyString));
}

engine::NotificationContent SaveLoadManager::PrepareNotificationContent(const std::string& subtitleString,
                                                                        const std::string& bodyString) {
    engine::NotificationContent content;
    content.title = "Tarvokan";
    content.subtitle = subtitleString;
    content.body = bodyString;
    content.userInfoString = "OK";
    content.userInfoNumber = 3;
    content.userInfoBool = true;
    content.smallIconName = "YOUR_CUSTOM_SMALL_ICON";
    content.largeIconName = "YOUR_CUSTOM_LARGE_ICON";
    return content;
}

}  // namespace tarvokan
