/*
 * Checks the scheduled notifications kept in the save's own database, where they share one SQLite
 * connection with SqliteSaveStore. The fixture opens a store on a scratch file, and tests build a
 * SqliteNotifications on it, which stays quiet until Initialize succeeds. Schedule commits at once
 * while the store's values wait for Flush, so the tests look at how the two kinds of write mix.
 * ReadPending goes by path instead and must leave the file as it was.
 */
#include "engine/SqliteNotifications.h"
#include "core/SaveKeys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/ScratchDirectory.h"

namespace tarvokan::engine {
namespace {

namespace fs = std::filesystem;

constexpr UtcTime kNow{1'798'020'000'000};  // 2026-12-23T10:00:00.000Z
// Milliseconds, like UtcTime. From kNow at 10:00, 6 hours gives 16:00 the same day, 18 hours gives
// 04:00 the next day and 36 hours gives 22:00 that day, the times in kTheThree.
constexpr std::int64_t kHour = 3'600'000;

std::optional<SaveKeyRule> TestSchema(std::string_view key) {
    if (key == "battlesWon") return SaveKeyRule{SaveType::Int};
    // A key with no rule, such as someKey below, can still be written and read back as the type it
    // was given.
    return std::nullopt;
}

// The test keys' rules in a save marked as the game's.
SaveKeySchema TestSaveSchema() { return {kSaveApplicationId, kSaveFormatVersion, TestSchema}; }

NotificationContent Content(const char* subtitle, const char* body) {
    NotificationContent content;
    content.title = "Tarvokan";
    content.subtitle = subtitle;
    content.body = body;
    return content;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNames(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// "due subtitle body" per notification, in the order given.
std::vector<std::string> Summaries(const std::vector<ScheduledNotification>& pending) {
    std::vector<std::string> summaries;
    for (const ScheduledNotification& notification : pending) {
        // The title is checked here because the summary line leaves it out.
        EXPECT_EQ(notification.content.title, "Tarvokan");
        summaries.push_back(FormatIso8601(notification.due) + " " + notification.content.subtitle + " " +
                            notification.content.body);
    }
    return summaries;
}

int CountCommit(void* context) {
    ++*static_cast<int*>(context);
    // Zero lets the commit go on; any other answer from a commit hook makes SQLite roll it back.
    return 0;
}

class SqliteNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveOpenResult result = SqliteSaveStore::Open(SavePath(), TestSaveSchema(), log_, kNow);
        // A fatal failure in SetUp skips the test body, so no test runs with a null store_.
        ASSERT_EQ(result.status, SaveOpenResult::Status::Ok) << result.message;
        store_ = std::move(result.store);
    }

    fs::path SavePath() const { return scratch_.Path() / "save.db"; }

    void ScheduleTheThree(LocalNotifications& notifications) {
        // Out of order on purpose: Pending sorts by due time.
        notifications.Schedule(UtcTime{kNow.millis + 36 * kHour},
                               Content("Cash Money", "You're sitting on a ton of wealth!"));
        notifications.Schedule(UtcTime{kNow.millis + 6 * kHour},
                               Content("Prestige Time", "Your dinos are ready to prestige!"));
        notifications.Schedule(UtcTime{kNow.millis + 18 * kHour},
                               Content("Gym Improvements", "Your gym can be upgraded!"));
    }

    const std::vector<std::string> kTheThree = {
        "2026-12-23T16:00:00.000Z Prestige Time Your dinos are ready to prestige!",
        "2026-12-24T04:00:00.000Z Gym Improvements Your gym can be upgraded!",
        "2026-12-24T22:00:00.000Z Cash Money You're sitting on a ton of wealth!",
    };

    test::ScratchDirectory scratch_;
    DebugLog log_;
    // Declared last and so destroyed first, before the log it was opened with and the directory
    // that holds its file.
    std::unique_ptr<SqliteSaveStore> store_;
};

TEST_F(SqliteNotificationsTest, SchedulesListsInDueOrderAndCancels) {
    SqliteNotifications notifications(*store_);
    // Dropped without a trace: Pending is still empty once Initialize has run.
    notifications.Schedule(kNow, Content("Too early", "before Initialize"));
    EXPECT_FALSE(notifications.IsInitialized());

    notifications.Initialize();
    ASSERT_TRUE(notifications.IsInitialized());
    EXPECT_TRUE(notifications.Pending().empty());
    ScheduleTheThree(notifications);
    EXPECT_EQ(Summaries(notifications.Pending()), kTheThree);

    notifications.CancelAll();
    EXPECT_TRUE(notifications.Pending().empty());
    ScheduleTheThree(notifications);
    EXPECT_EQ(notifications.Pending().size(), 3u);
}

TEST_F(SqliteNotificationsTest, ScheduleBetweenWritesLeavesTheStoresFlushWhole) {
    SqliteNotifications notifications(*store_);
    notifications.Initialize();
    int commits = 0;
    // Hooked in after Initialize, so a commit made while setting up the table is not counted.
    sqlite3_commit_hook(store_->Connection(), CountCommit, &commits);

    // These values are still unsaved while the three notifications commit on the same connection.
    // Those commits must not disturb them: Flush adds one commit of its own, 3 + 1 = 4, and the
    // later someKey value 2 is the one that lands.
    store_->SetInt("battlesWon", 7);
    store_->SetInt("someKey", 1);
    ScheduleTheThree(notifications);  // three commits of their own
    store_->SetInt("someKey", 2);
    store_->Flush();
    EXPECT_EQ(commits, 4);
    EXPECT_EQ(store_->DirtyCount(), 0u);
    store_->Close();

    SaveOpenResult reopened = SqliteSaveStore::Open(SavePath(), TestSaveSchema(), log_, kNow);
    ASSERT_EQ(reopened.status, SaveOpenResult::Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("battlesWon", 0), 7);
    EXPECT_EQ(reopened.store->GetInt("someKey", 0), 2);
    SqliteNotifications again(*reopened.store);
    again.Initialize();
    EXPECT_EQ(Summaries(again.Pending()), kTheThree);
}

TEST_F(SqliteNotificationsTest, ReadPendingReadsWithoutWriting) {
    {
        SqliteNotifications notifications(*store_);
        notifications.Initialize();
        ScheduleTheThree(notifications);
        std::string error;
        // While the game runs, too.
        EXPECT_EQ(Summaries(SqliteNotifications::ReadPending(SavePath(), error)), kTheThree);
        EXPECT_EQ(error, "");
    }
    store_->Close();
    // Taken after Close, which may itself change the file and its sidecars; from here on a
    // difference would come from ReadPending.
    const std::set<std::string> namesBefore = FileNames(scratch_.Path());
    const std::string bytesBefore = ReadBytes(SavePath());

    std::string error;
    EXPECT_EQ(Summaries(SqliteNotifications::ReadPending(SavePath(), error)), kTheThree);
    EXPECT_EQ(error, "");
    EXPECT_EQ(FileNames(scratch_.Path()), namesBefore);
    EXPECT_EQ(ReadBytes(SavePath()), bytesBefore);

    // Closed store: the service goes quiet instead of touching a dead connection.
    SqliteNotifications afterClose(*store_);
    afterClose.Initialize();
    EXPECT_FALSE(afterClose.IsInitialized());
}

TEST_F(SqliteNotificationsTest, TableOfAnotherShapeLeavesTheServiceOff) {
    // A table of the right name is there first, without the columns the service needs.
    ASSERT_EQ(sqlite3_exec(store_->Connection(), "CREATE TABLE notifications(id INTEGER PRIMARY KEY, text TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteNotifications notifications(*store_);
    notifications.Initialize();
    EXPECT_FALSE(notifications.IsInitialized());
    EXPECT_TRUE(log_.Contains("notifications: checking the notification table failed"));
    notifications.Schedule(kNow, Content("Prestige Time", "Your dinos are ready to prestige!"));
    EXPECT_TRUE(notifications.Pending().empty());
}

TEST_F(SqliteNotificationsTest, ReadPendingOnSavesWithoutASchedule) {
    store_->SetInt("battlesWon", 1);
    store_->Close();
    // Starts filled, so that the empty string after a successful read shows that ReadPending
    // clears it.
    std::string error = "stale";
    EXPECT_TRUE(SqliteNotifications::ReadPending(SavePath(), error).empty());
    EXPECT_EQ(error, "");

    EXPECT_TRUE(SqliteNotifications::ReadPending(scratch_.Path() / "missing.db", error).empty());
    EXPECT_NE(error.find("no save file at"), std::string::npos) << error;

    const fs::path text = scratch_.Path() / "text.db";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadPending looks.
    std::ofstream(text) << "not a database at all, just some words to fill a page";
    EXPECT_TRUE(SqliteNotifications::ReadPending(text, error).empty());
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace tarvokan::engine
