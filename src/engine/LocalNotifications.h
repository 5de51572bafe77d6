#pragma once

#include <string>
#include <vector>

#include "engine/UtcTime.h"

namespace tarvokan::engine {

struct NotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    // The user-information dictionary the game attaches: "string" -> "OK", "number" -> 3, "bool" -> true.
    std::string userInfoString;
    int userInfoNumber = 0;
    bool userInfoBool = false;
    std::string smallIconName;
    std::string largeIconName;
};

struct ScheduledNotification {
    UtcTime due;
    NotificationContent content;
};

// The platform's local-notification service.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Schedule(UtcTime due, const NotificationContent& content) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<ScheduledNotification> Pending() const = 0;
};

// Keeps the schedule in memory: tests, and a run whose store cannot hold it.
class MemoryNotifications final : public LocalNotifications {
public:
    void Initialize() override { initialized_ = initializes_; }
    bool IsInitialized() const override { return initialized_; }
    void Schedule(UtcTime due, const NotificationContent& content) override {
        pending_.push_back(ScheduledNotification{due, content});
    }
    void CancelAll() override {
        pending_.clear();
        ++cancelCount_;
    }
    std::vector<ScheduledNotification> Pending() const override { return pending_; }

    // A test can make the service fail to initialise.
    void SetInitializes(bool initializes) { initializes_ = initializes; }
    int CancelCount() const { return cancelCount_; }

private:
    std::vector<ScheduledNotification> pending_;
    bool initialized_ = false;
    bool initializes_ = true;
    int cancelCount_ = 0;
};

}  // namespace tarvokan::engine
