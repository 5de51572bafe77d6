#include "engine/SqliteSaveStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "engine/SaveCopiesAside.h"
#include "engine/SaveTableCheck.h"
#include "engine/SaveValueCodec.h"

// The store while the game runs: reads from the values loaded at open, writes kept dirty until a flush
// commits them in one transaction, and the close that leaves the file whole.
namespace tarvokan::engine {

namespace fs = std::filesystem;

namespace {

using savefile::CopyAside;
using savefile::IdentityPragmas;
using savefile::Printable;
using savefile::ProblemWithRange;
using savefile::ProblemWithValue;

constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// Flushes between tries after a failed commit that is not a passing lock: about one second of frames
// at first, doubling to about ten.
constexpr int kFirstRetryInterval = 60;
constexpr int kMaxRetryInterval = 600;

}  // namespace

SqliteSaveStore::SqliteSaveStore(fs::path path, SaveKeySchema schema, DebugLog& log, sqlite3* db, int nameLockFd,
                                 int fileLockFd, ValueMap values, std::int32_t formatVersionFound,
                                 bool identityStale)
    : path_(std::move(path)),
      schema_(std::move(schema)),
      log_(&log),
      db_(db),
      nameLockFd_(nameLockFd),
      fileLockFd_(fileLockFd),
      values_(std::move(values)),
      formatVersionFound_(formatVersionFound),
      identityStale_(identityStale),
      stampIdentity_(IdentityPragmas(schema_, schema_.formatVersion)) {
    // The game's whole key table fits, so a save never grows the list.
    dirty_.reserve(values_.size() + 256);
    failure_.reserve(128);
    dateText_.reserve(32);
}

SqliteSaveStore::~SqliteSaveStore() { Close(); }

bool SqliteSaveStore::PrepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_) &&
           prepare(kUpsert, upsert_);
}

void SqliteSaveStore::FinalizeStatements() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

bool SqliteSaveStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SaveValue> SqliteSaveStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.value;
}

bool SqliteSaveStore::AcceptsWrite(std::string_view key, const SaveValue& value,
                                   const std::optional<SaveKeyRule>& rule) const {
    if (db_ == nullptr) {
        Complain(key, "was written after the save closed; ignored");
        return false;
    }
    const std::string_view problem = ProblemWithValue(value);
    if (!problem.empty()) {
        Complain(key, std::string("refused ") + std::string(problem));
        return false;
    }
    if (!rule) return true;
    if (rule->type != value.type) {
        // Written, it would be a bad value at the next start.
        Complain(key, std::string("is a ") + std::string(SaveTypeName(rule->type)) + " key; refused a " +
                          std::string(SaveTypeName(value.type)) + " write");
        return false;
    }
    if (const std::string rangeProblem = ProblemWithRange(value, *rule, std::nullopt); !rangeProblem.empty()) {
        Complain(key, "refused " + rangeProblem);
        return false;
    }
    return true;
}

void SqliteSaveStore::Write(std::string_view key, const SaveValue& value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (!AcceptsWrite(key, value, it->second.rule)) return;
        SaveValue& held = it->second.value;
        if (held.type == value.type && held.integer == value.integer && held.real == value.real) return;
        held = value;
    } else {
        std::optional<SaveKeyRule> rule = schema_.RuleOf(key);
        if (!AcceptsWrite(key, value, rule)) return;
        it = values_.emplace(std::string(key), Entry{value, rule}).first;
    }
    MarkDirty(it);
}

void SqliteSaveStore::MarkDirty(ValueMap::iterator entry) {
    for (const ValueMap::iterator& dirty : dirty_) {
        if (dirty == entry) return;
    }
    dirty_.push_back(entry);
}

void SqliteSaveStore::StampCurrentFormat() {
    if (identityStale_) stampPending_ = true;
}

void SqliteSaveStore::Flush() {
    if ((dirty_.empty() && !stampPending_) || db_ == nullptr) return;
    if (flushesToSkip_ > 0) {
        --flushesToSkip_;
        return;
    }
    if (!CommitDirty()) {
        ReportFlushFailure();
        return;
    }
    dirty_.clear();
    if (stampPending_) identityStale_ = false;
    stampPending_ = false;
    if (flushFailing_) log_->Write("save: writing " + path_.string() + " works again");
    flushFailing_ = false;
    failure_.clear();
    failureCode_ = SQLITE_OK;
    retryInterval_ = 0;
}

bool SqliteSaveStore::CommitDirty() {
    // The cause is read as soon as a step fails: the rollback after it resets SQLite's error.
    const auto run = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) NoteFailure(rc);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    const auto rollback = [this] {
        if (sqlite3_get_autocommit(db_) != 0) return;
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    };
    if (!run(begin_)) return false;
    if (stampPending_) {
        const int rc = sqlite3_exec(db_, stampIdentity_.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            NoteFailure(rc);
            rollback();
            return false;
        }
    }
    for (const ValueMap::iterator& entry : dirty_) {
        if (!WriteRow(entry)) {
            rollback();
            return false;
        }
    }
    if (!run(commit_)) {
        rollback();
        return false;
    }
    return true;
}

bool SqliteSaveStore::WriteRow(ValueMap::const_iterator entry) {
    const std::string& key = entry->first;
    const SaveValue& value = entry->second.value;
    const std::string_view typeName = SaveTypeName(value.type);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_STATIC);
    switch (value.type) {
        case SaveType::Bool:
        case SaveType::Int:
        case SaveType::Enum:
            sqlite3_bind_int64(upsert_, 3, value.integer);
            break;
        case SaveType::Float:
        case SaveType::Double:
            sqlite3_bind_double(upsert_, 3, value.real);
            break;
        case SaveType::DateTime:
            FormatIso8601(UtcTime{value.integer}, dateText_);
            sqlite3_bind_text(upsert_, 3, dateText_.data(), static_cast<int>(dateText_.size()), SQLITE_TRANSIENT);
            break;
    }
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) NoteFailure(rc);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void SqliteSaveStore::NoteFailure(int code) {
    failureCode_ = code;
    const char* message = sqlite3_errmsg(db_);
    // Assigned only when it changes: a disk that stays full repeats the same cause.
    if (failure_ != message) failure_ = Printable(message);
}

void SqliteSaveStore::ReportFlushFailure() {
    // A lock another program holds passes within frames; anything else (a full disk, an I/O error) is
    // not mended that fast, and each try costs a transaction: the tries back off.
    const int primary = failureCode_ & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
        retryInterval_ = retryInterval_ == 0 ? kFirstRetryInterval : std::min(retryInterval_ * 2, kMaxRetryInterval);
        flushesToSkip_ = retryInterval_;
    }
    // Once per run of failures: a full disk would otherwise fill the log.
    if (flushFailing_) return;
    flushFailing_ = true;
    log_->Write("save: could not write " + path_.string() + ": " + failure_ + "; keeping " +
                std::to_string(dirty_.size()) + " changes for the next save");
}

bool SqliteSaveStore::ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& rows,
                                 std::int32_t formatVersion, std::string_view asideKind, UtcTime now, bool keepAside,
                                 std::string& keptAt, std::string& error) {
    if (db_ == nullptr) {
        error = "the save is closed";
        return false;
    }
    ValueMap replacement;
    for (const auto& [key, value] : rows) {
        std::optional<SaveKeyRule> rule = schema_.RuleOf(key);
        if (!AcceptsWrite(key, value, rule)) {
            error = "the save refused the value of " + Printable(key);
            return false;
        }
        if (!replacement.emplace(key, Entry{value, std::move(rule)}).second) {
            error = "key " + Printable(key) + " comes twice";
            return false;
        }
    }
    Flush();
    if (!dirty_.empty()) {
        error = "the save has changes it cannot write (" + failure_ + ")";
        return false;
    }
    if (keepAside) {
        // The log folded in first, so that the copy alone is the whole save.
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
            error = "folding the write-ahead log into the save: " + Printable(sqlite3_errmsg(db_));
            return false;
        }
        if (!CopyAside(path_, fileLockFd_, asideKind, now, false, keptAt, error)) return false;
    }

    const auto fail = [this, &error](const char* step) {
        error = std::string(step) + ": " + Printable(sqlite3_errmsg(db_));
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM save", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("clearing the save");
    }
    for (auto entry = replacement.cbegin(); entry != replacement.cend(); ++entry) {
        if (!WriteRow(entry)) return fail("writing the new rows");
    }
    const std::string stamp = IdentityPragmas(schema_, formatVersion) + "; COMMIT";
    if (sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail("committing");
    values_ = std::move(replacement);
    // The rows are the import's, and so is their format: the game brings them up to date at its start.
    identityStale_ = formatVersion < schema_.formatVersion;
    stampPending_ = false;
    return true;
}

bool SqliteSaveStore::Close() {
    if (db_ != nullptr) {
        flushesToSkip_ = 0;  // the last chance, whatever the back-off
        Flush();
        FinalizeStatements();
        bool clean = dirty_.empty();
        if (!clean) {
            log_->Write("save: " + std::to_string(dirty_.size()) + " changes could not be written to " +
                        path_.string() + ": " + failure_);
        }
        // Fold the log into the file so save.db alone is the whole save for anyone who copies it. The
        // call, not the pragma: the pragma's own statement has been seen to fail with "database table is
        // locked" on a save created in the same run.
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            clean = false;
            NoteFailure(rc);
            log_->Write("save: could not fold the write-ahead log into " + path_.string() + ": " + failure_);
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        closedClean_ = clean;
    }
    // After the connection: closing a descriptor of the file drops SQLite's locks on it.
    for (int* fd : {&fileLockFd_, &nameLockFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    return closedClean_;
}

void SqliteSaveStore::Complain(std::string_view key, std::string_view what) const {
    log_->Write("save: key " + Printable(key) + " " + std::string(what));
}

}  // namespace tarvokan::engine
