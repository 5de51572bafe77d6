/*
 * Keeps scheduled notifications as rows of a table in the save database and reads them back in due
 * order. Initialize creates the table and checks that its columns can be selected; until that
 * succeeds, Schedule and CancelAll do nothing and Pending returns an empty list. These calls ask
 * the store for its connection each time and send failures to its log through Report. ReadPending
 * works without a store: it opens its own read-only connection, shares ReadRows with Pending and
 * hands errors back as text.
 */
#include "engine/SqliteNotifications.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/SqliteHandles.h"

namespace tarvokan::engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY, due TEXT NOT NULL, title TEXT NOT NULL, "
    "subtitle TEXT NOT NULL, body TEXT NOT NULL)";
// The column order must match the indices 0 to 3 in ReadRows. Since due is text, SQLite sorts it
// by its characters, not as a time; equal values follow id.
constexpr const char* kSelectPending = "SELECT due, title, subtitle, body FROM notifications ORDER BY due, id";

using savefile::Connection;
using savefile::Statement;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // SQLite leaves raw null on an error, so nothing leaks here; the cause stays on the connection
    // for sqlite3_errmsg.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC makes no copy, so text must stay alive and unchanged until the statement has
    // been stepped. An empty string still binds as text, not NULL, and so meets the NOT NULL
    // columns.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Reads every row; a due time that does not parse is skipped rather than shown wrong.
bool ReadRows(sqlite3* db, std::vector<ScheduledNotification>& pending) {
    const Statement statement = Prepare(db, kSelectPending);
    if (!statement) return false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const std::string dueText = ColumnString(statement.get(), 0);
        const std::optional<UtcTime> due = ParseIso8601(dueText);
        if (!due) continue;
        ScheduledNotification notification;
        notification.due = *due;
        notification.content.title = ColumnString(statement.get(), 1);
        notification.content.subtitle = ColumnString(statement.get(), 2);
        notification.content.body = ColumnString(statement.get(), 3);
        pending.push_back(std::move(notification));
    }
    // False when stepping stopped on an error; rows read before it remain in pending, and the
    // caller decides whether to keep them.
    return rc == SQLITE_DONE;
}

bool HasTable(sqlite3* db, bool& exists) {
    const Statement statement =
        Prepare(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'notifications'");
    // A count yields one row even when nothing matches, so no row means the read failed, not that
    // the table is absent.
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    exists = sqlite3_column_int(statement.get(), 0) > 0;
    return true;
}

// A read-only URI for the save. A save with no write-ahead log beside it is complete in itself and is
// read as immutable, so that sqlite creates no -wal or -shm next to it; with a log there (the game is
// running, or stopped without closing) it must be read through the log.
std::string ReadOnlyUri(const std::filesystem::path& savePath) {
    std::string uri = "file:";
    for (const char c : savePath.string()) {
        // Unsigned, so that a byte above 127 formats as two hex digits: 0xC3 becomes %C3. A
        // question mark in the path becomes %3F and cannot start the URI's query.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::strchr("/-._~", c) != nullptr) {
            uri.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri.append(escaped);
        }
    }
    std::error_code ignored;
    const bool hasLog = std::filesystem::exists(savePath.string() + "-wal", ignored);
    uri.append(hasLog ? "?mode=ro" : "?mode=ro&immutable=1");
    return uri;
}

}  // namespace

void SqliteNotifications::Initialize() {
    // Cleared first, so a repeated call that fails leaves the object switched off.
    initialized_ = false;
    sqlite3* db = store_->Connection();
    if (db == nullptr) return;
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report("creating the notification table");
        return;
    }
    // A table of the same name made by something else would fail every later statement.
    if (!Prepare(db, kSelectPending)) {
        Report("checking the notification table");
        return;
    }
    initialized_ = true;
}

void SqliteNotifications::Schedule(UtcTime due, const NotificationContent& content) {
    sqlite3* db = store_->Connection();
    if (!initialized_ || db == nullptr) return;
    const Statement statement =
        Prepare(db, "INSERT INTO notifications(due, title, subtitle, body) VALUES(?1, ?2, ?3, ?4)");
    if (!statement) {
        Report("scheduling a notification");
        return;
    }
    // A named local, because the binding points into it until the step below.
    const std::string dueText = FormatIso8601(due);
    BindText(statement.get(), 1, dueText);
    BindText(statement.get(), 2, content.title);
    BindText(statement.get(), 3, content.subtitle);
    BindText(statement.get(), 4, content.body);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) Report("scheduling a notification");
}

void SqliteNotifications::CancelAll() {
    sqlite3* db = store_->Connection();
    if (!initialized_ || db == nullptr) return;
    if (sqlite3_exec(db, "DELETE FROM notifications", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report("cancelling the notifications");
    }
}

std::vector<ScheduledNotification> SqliteNotifications::Pending() const {
    std::vector<ScheduledNotification> pending;
    sqlite3* db = store_->Connection();
    if (!initialized_ || db == nullptr) return pending;
    // After a failure partway the rows already read are still returned, unlike in ReadPending.
    if (!ReadRows(db, pending)) Report("reading the notifications");
    return pending;
}

void SqliteNotifications::Report(std::string_view doing) const {
    // The message is the connection's latest, so call this before any other SQLite work replaces
    // it.
    sqlite3* db = store_->Connection();
    std::string line = "notifications: ";
    line.append(doing);
    line.append(" failed: ");
    line.append(db != nullptr ? sqlite3_errmsg(db) : "the save is closed");
    store_->Log().Write(line);
}

std::vector<ScheduledNotification> SqliteNotifications::ReadPending(const std::filesystem::path& savePath,
                                                                    std::string& error) {
    std::vector<ScheduledNotification> pending;
    error.clear();
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(savePath, ignored)) {
        error = "no save file at " + savePath.string();
        return pending;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(ReadOnlyUri(savePath).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before rc is checked: a failed open usually still yields a handle, which holds the
    // message and must be closed.
    const Connection db(raw);
    bool tableExists = false;
    // Runs left to right and stops at the first failure. A missing table is not one: error and the
    // list both stay empty.
    if (rc != SQLITE_OK || !HasTable(db.get(), tableExists) || (tableExists && !ReadRows(db.get(), pending))) {
        error = "cannot read " + savePath.string() + ": " + sqlite3_errmsg(db.get());
        pending.clear();
    }
    return pending;
}

}  // namespace tarvokan::engine
