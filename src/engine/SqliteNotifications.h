#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/LocalNotifications.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::engine {

// The desktop has no notification service the game can rely on, so the schedule is kept in the save
// file (table `notifications`), where `tarvokan --notifications` can read it. Only the title, subtitle,
// body and due time are kept; the rest of the content is the same for every notification.
// The store must outlive this object; once the store is closed every call does nothing.
class SqliteNotifications final : public LocalNotifications {
public:
    // Failures go to the store's log.
    explicit SqliteNotifications(SqliteSaveStore& store) : store_(&store) {}

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void Schedule(UtcTime due, const NotificationContent& content) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Pending() const override;

    // Reads the schedule from a save file without the game running: read-only, no lock, no repair.
    // A save without the table has nothing pending; `error` is set (and the list empty) when the file
    // cannot be read.
    static std::vector<ScheduledNotification> ReadPending(const std::filesystem::path& savePath, std::string& error);

private:
    void Report(std::string_view doing) const;

    SqliteSaveStore* store_;
    bool initialized_ = false;
};

}  // namespace tarvokan::engine
