#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/SaveAtomicReplace.h"
#include "engine/SaveCopiesAside.h"
#include "engine/SaveFileLocks.h"
#include "engine/SaveFileSystem.h"
#include "engine/SaveTableCheck.h"
#include "engine/SaveValueCodec.h"
#include "engine/SqliteSaveStore.h"

// Opening the save: its locks, copies of what a crash left beside it, the checks, and the recovery
// that damage or bad values call for, up to the store made of it.
namespace tarvokan::engine {

namespace fs = std::filesystem;

namespace {

using namespace savefile;

// Another process may hold a read for a moment (the sqlite3 client, `--notifications`); waiting longer
// would stall a frame.
constexpr int kBusyTimeoutMs = 100;
// The write-ahead log folds into the file every this many pages and is cut back to this size after,
// so that a kill leaves (and the copy kept as found holds) a small log rather than megabytes.
constexpr int kAutoCheckpointPages = 32;
constexpr int kJournalSizeLimitBytes = 128 * 1024;

bool UseDurableJournal(sqlite3* db, DebugLog& log, LoadAttempt& attempt) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, "PRAGMA journal_mode = WAL", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        Fail(attempt, rc, db, "switching to the write-ahead log");
        return false;
    }
    if (ColumnText(statement.get(), 0) != "wal") {
        // Some file systems cannot share memory between processes; the rollback journal still saves.
        log.Write("save: the write-ahead log is not available here; using the rollback journal");
    }
    const std::string limits = "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = " +
                               std::to_string(kAutoCheckpointPages) +
                               "; PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimitBytes);
    return Execute(db, limits.c_str(), attempt, "setting synchronous writes");
}

// The mend of bad values: their rows go, so the file reads as the game does (each key at its default)
// until the game writes it again.
bool RemoveRows(sqlite3* db, const std::vector<BadValue>& badValues, LoadAttempt& attempt) {
    if (badValues.empty()) return true;
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, "DELETE FROM save WHERE key = ?1", rc);
    if (rc != SQLITE_OK || !Execute(db, "BEGIN IMMEDIATE", attempt, "removing the bad values")) {
        if (rc != SQLITE_OK) Fail(attempt, rc, db, "removing the bad values");
        return false;
    }
    for (const BadValue& bad : badValues) {
        sqlite3_bind_text(statement.get(), 1, bad.key.data(), static_cast<int>(bad.key.size()), SQLITE_STATIC);
        rc = sqlite3_step(statement.get());
        sqlite3_reset(statement.get());
        if (rc != SQLITE_DONE) {
            Fail(attempt, rc, db, "removing the bad values");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return Execute(db, "COMMIT", attempt, "removing the bad values");
}

// What a successful open hands to the store.
struct OpenedSave {
    Connection db;
    UniqueFd nameLock;
    UniqueFd fileLock;
    ValueMap values;
    std::int32_t formatVersion = 0;
    bool needsStamp = false;
};

SaveOpenResult Refuse(SaveOpenResult::Status status, std::string message, DebugLog& log) {
    log.Write(message);
    SaveOpenResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

// One open of the save, in order: the name's lock; the file's lock (making a new file when there is
// none); copies of what a crash left beside it, before SQLite reads it; the checks; what damage or bad
// values call for; the switch to the write-ahead log.
class Opener {
public:
    Opener(fs::path file, const SaveKeySchema& schema, DebugLog& log, UtcTime now)
        : file_(std::move(file)), schema_(schema), log_(log), now_(now) {}

    // The result to return; `opened` is set when it is a success, for the store to be made of.
    SaveOpenResult Run(std::optional<OpenedSave>& opened);

private:
    Outcome Prepare(std::string& why);
    bool SetAsideSidecars(std::string& why);
    bool MakeOwnFile(const struct stat& found, std::string& why);
    LoadAttempt Check();
    bool Finish(LoadAttempt& attempt);
    SaveOpenResult RefuseAttempt(const LoadAttempt& attempt);
    std::string Name() const { return file_.string(); }

    fs::path file_;
    const SaveKeySchema& schema_;
    DebugLog& log_;
    UtcTime now_;        // names the copies kept aside; a saved time far past it is a bad value
    UniqueFd nameLock_;  // on save.db.lock, from the first step
    UniqueFd fileLock_;  // on the save file of the moment; closed only after SQLite lets go of that file
    // Where the save and its sidecars were copied as found this open (a journal or log was beside it).
    std::string foundCopy_;
    // Where sidecars without a save to go with them were moved this open.
    std::string strayJournal_;
    // What making the save a file of its own did, for the player's line; empty when it was one.
    std::string ownFileNote_;
    // The file carried our application id before SQLite rolled in the journal found beside it.
    bool ourFileBeforeRecovery_ = false;
};

Outcome Opener::Prepare(std::string& why) {
    // What a kill while making a new save left: never the save, which appears only when whole.
    RemoveWithSidecars(file_.string() + kNewSaveSuffix);
    struct stat info {};
    if (::lstat(file_.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            why = "reading the file: " + ErrnoText();
            return Outcome::Unwritable;
        }
        return SetAsideSidecars(why) && CreateNewSave(file_, schema_, fileLock_, why) ? Outcome::Ok : Outcome::Unwritable;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Outcome::Unwritable;
    }
    struct stat found {};
    const Outcome locked = LockSaveFile(file_, fileLock_, found, why);
    if (locked != Outcome::Ok) return locked;
    const off_t size = found.st_size;
    if (found.st_nlink > 1 && !MakeOwnFile(found, why)) return Outcome::Unwritable;
    const bool sidecarData = HasSidecarWithData(file_);
    if (size == 0) {
        // The game never leaves an empty save (a new one appears whole); one beside a journal or log
        // has lost its pages.
        if (sidecarData) {
            why = "an empty file beside a leftover journal or write-ahead log";
            return Outcome::Damaged;
        }
        UniqueFd replacement;
        if (!SetAsideSidecars(why) || !CreateNewSave(file_, schema_, replacement, why)) return Outcome::Unwritable;
        fileLock_ = std::move(replacement);
        return Outcome::Ok;
    }
    const std::optional<Header> header = ReadHeader(fileLock_.Get());
    if (header) {
        if (std::string problem = HeaderProblem(*header); !problem.empty()) {
            why = std::move(problem);
            return Outcome::Damaged;
        }
    }
    if (sidecarData) {
        // A journal says nothing of the file it belongs to; what it makes of ours must still be ours.
        if (header && ApplicationIdIn(*header) == schema_.applicationId) ourFileBeforeRecovery_ = true;
        // SQLite rolls a journal into the file (or reads a log over it) at its first read: the bytes as
        // they were found are kept before that.
        std::string error;
        if (!CopyAside(file_, fileLock_.Get(), "found", now_, true, foundCopy_, error)) {
            why = "keeping a copy of it and its journal before recovering them: " + error + "; left them untouched";
            return Outcome::Unwritable;
        }
    }
    return Outcome::Ok;
}

// A save whose file has other names (hard links) shares its bytes but not its log: SQLite finds the
// log by name, so a start under one name misses the log a kill left under the other, and a later start
// there replays that stale log over newer pages. Unless every other name is a copy this game set aside
// (a move aside killed between its link and its unlink), the save becomes a file of its own: a log of
// either name beside it comes along (its own, else the other's), then a whole copy of the file is
// renamed over its name. The other names keep the old file and their logs.
bool Opener::MakeOwnFile(const struct stat& found, std::string& why) {
    const fs::path directory = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    const std::string ownName = file_.filename().string();
    std::vector<fs::path> others;
    nlink_t ours = 0;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        struct stat info {};
        if (name == ownName || ::lstat(entry->path().c_str(), &info) != 0 || info.st_dev != found.st_dev ||
            info.st_ino != found.st_ino) {
            continue;
        }
        bool asideCopy = false;
        for (const char* kind : {".damaged-", ".found-", ".reset-", ".before-import-"}) {
            asideCopy = asideCopy || name.rfind(ownName + kind, 0) == 0;
        }
        if (asideCopy) {
            ++ours;
        } else {
            others.push_back(entry->path());
        }
    }
    if (ours + 1 >= found.st_nlink) return true;

    std::string broughtLog;
    if (!HasSidecarWithData(file_)) {
        for (const fs::path& other : others) {
            if (!HasSidecarWithData(other)) continue;
            for (const char* sidecar : kSidecarSuffixes) ::unlink((file_.string() + sidecar).c_str());
            for (const char* sidecar : {"-wal", "-journal"}) {
                const std::string from = other.string() + sidecar;
                const UniqueFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                std::string copyError;
                if (in.Valid() && !CopyBytes(in.Get(), file_.string() + sidecar, copyError)) {
                    why = "making it a file of its own (it has other names): " + copyError;
                    return false;
                }
            }
            broughtLog = other.string();
            break;
        }
    }
    UniqueFd ownLock;
    if (!CopyOverItself(file_, fileLock_.Get(), ownLock, why)) {
        why = "making it a file of its own (it has other names): " + why;
        return false;
    }
    fileLock_ = std::move(ownLock);
    ownFileNote_ = Name() + " shared its file with " + std::to_string(found.st_nlink - 1) +
                   " other name" + (found.st_nlink > 2 ? "s" : "") + " (a hard link); made it a file of its own" +
                   (broughtLog.empty() ? "" : ", with the log found beside " + broughtLog);
    return true;
}

// Sidecars beside a save that is missing or empty belong to no file the game can open, and SQLite
// would roll a journal into the new one: any holding data are moved aside as found, the rest removed.
bool Opener::SetAsideSidecars(std::string& why) {
    if (!HasSidecarWithData(file_)) {
        for (const char* sidecar : kSidecarSuffixes) ::unlink((file_.string() + sidecar).c_str());
        return true;
    }
    return MoveAside(file_, "found", now_, false, strayJournal_, why);
}

LoadAttempt Opener::Check() {
    LoadAttempt attempt;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    attempt.db.reset(raw);  // sqlite hands out a handle even when the open fails
    if (rc != SQLITE_OK) {
        Fail(attempt, rc, raw, "opening");
        return attempt;
    }
    sqlite3_extended_result_codes(raw, 1);
    // A damaged file must keep its bytes: no checkpoint on close until the checks pass.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        attempt.why = "the file is read-only";
        return attempt;
    }
    CheckTable(raw, schema_, log_, now_, ourFileBeforeRecovery_, attempt);
    return attempt;
}

// The first writes of the open, once everything that must be kept is kept.
bool Opener::Finish(LoadAttempt& attempt) {
    sqlite3* db = attempt.db.get();
    // An older file keeps its version until the game has brought its values up to date: the store stamps
    // it in the first commit after start-up, with them.
    if (!UseDurableJournal(db, log_, attempt) || !RemoveRows(db, attempt.badValues, attempt)) {
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A log left by a crash is kept as found; folded into the file now, it stops growing with every
    // later kill.
    if (!foundCopy_.empty() &&
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        log_.Write("save: could not fold the recovered log into " + Name() + ": " + Printable(sqlite3_errmsg(db)));
    }
    return true;
}

SaveOpenResult Opener::RefuseAttempt(const LoadAttempt& attempt) {
    if (attempt.outcome == Outcome::Busy) {
        return Refuse(SaveOpenResult::Status::Busy,
                      "save: " + Name() + " is in use by another program (" + attempt.why + ")", log_);
    }
    return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot use " + Name() + ": " + attempt.why, log_);
}

std::string DescribeBadValues(const std::vector<BadValue>& badValues) {
    std::string list;
    for (const BadValue& bad : badValues) {
        if (!list.empty()) list += ", ";
        list += Printable(bad.key) + " (" + bad.why + ")";
    }
    return list;
}

SaveOpenResult Opener::Run(std::optional<OpenedSave>& opened) {
    using Status = SaveOpenResult::Status;
    std::string error;
    bool busy = false;
    if (!TakeNameLock(file_.string() + ".lock", nameLock_, error, busy)) {
        if (busy) return Refuse(Status::Busy, "save: " + Name() + " is in use by another copy of the game", log_);
        return Refuse(Status::Unwritable, "save: cannot lock the save: " + error, log_);
    }

    std::string why;
    const Outcome prepared = Prepare(why);
    if (prepared == Outcome::Busy) {
        return Refuse(Status::Busy, "save: " + Name() + " is in use by another copy of the game (" + why + ")", log_);
    }
    if (prepared == Outcome::Unwritable) {
        return Refuse(Status::Unwritable, "save: cannot use " + Name() + ": " + why, log_);
    }
    LoadAttempt attempt;
    if (prepared == Outcome::Ok) {
        attempt = Check();
    } else {
        attempt.outcome = Outcome::Damaged;
        attempt.why = why;
    }

    // What the open did, clause by clause, for the one line the player reads.
    std::vector<std::string> notes;
    if (!ownFileNote_.empty()) notes.push_back(ownFileNote_);
    if (!strayJournal_.empty()) {
        notes.push_back("a journal without its save lay beside " + Name() + "; moved it aside to " + strayJournal_);
    }
    Status status = Status::Ok;
    if (attempt.outcome == Outcome::Damaged) {
        attempt.db.reset();  // closed before its files move
        const std::string damage = attempt.why;
        std::string movedTo;
        if (!MoveAside(file_, "damaged", now_, true, movedTo, error)) {
            return Refuse(Status::Unwritable,
                          "save: " + Name() + " is damaged (" + damage + ") and could not be moved aside: " + error,
                          log_);
        }
        // The journal beside it may have been another file's: the file as it was found may be whole.
        bool restored = false;
        if (!foundCopy_.empty()) {
            UniqueFd restoredLock;
            if (RestoreCopy(file_, foundCopy_, restoredLock, error)) {
                fileLock_ = std::move(restoredLock);
                attempt = Check();
                // One from a newer game is left in place as found, for the refusal below.
                restored = attempt.outcome == Outcome::Ok || attempt.outcome == Outcome::Newer;
                if (!restored) {
                    attempt.db.reset();
                    RemoveWithSidecars(file_);  // its bytes are kept at foundCopy_
                }
            }
        }
        if (!restored) {
            UniqueFd fresh;
            if (!CreateNewSave(file_, schema_, fresh, why)) {
                return Refuse(Status::Unwritable, "save: cannot use " + Name() + ": " + why, log_);
            }
            fileLock_ = std::move(fresh);
            attempt = Check();
            // A file this open has just created cannot be damaged; if it is, the disk is failing.
            if (attempt.outcome == Outcome::Damaged) attempt.outcome = Outcome::Unwritable;
        }
        if (foundCopy_.empty()) {
            notes.push_back(Name() + " was damaged (" + damage + "); moved it aside to " + movedTo +
                            " and started a fresh save");
        } else {
            notes.push_back(
                Name() + " did not open with the journal found beside it (" + damage + "); kept both as found at " +
                foundCopy_ + ", moved the result aside to " + movedTo +
                (restored ? " and opened the file as found without the journal" : " and started a fresh save"));
        }
        status = Status::RecoveredFromDamage;
    } else if (!foundCopy_.empty()) {
        notes.push_back(Name() + " was left in the middle of a write; kept it and its journal as found at " +
                        foundCopy_ + " before recovering it");
    }
    if (attempt.outcome == Outcome::Newer) {
        // Left as found: the empty log this open made beside it goes on close, one found there stays.
        sqlite3_db_config(attempt.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, foundCopy_.empty() ? 0 : 1, nullptr);
        attempt.db.reset();
        return Refuse(
            Status::Newer,
            "save: " + Name() + " was written by a newer version of the game (" + attempt.why + "); left it as it is",
            log_);
    }
    if (attempt.outcome != Outcome::Ok) return RefuseAttempt(attempt);

    if (!attempt.badValues.empty()) {
        // Kept once: a copy made as found already holds these bytes.
        std::string keptAt = foundCopy_;
        if (keptAt.empty() && !CopyAside(file_, fileLock_.Get(), "reset", now_, false, keptAt, error)) {
            return Refuse(Status::Unwritable,
                          "save: " + Name() + " holds values the game cannot use (" +
                              DescribeBadValues(attempt.badValues) + ") and could not be copied aside: " + error,
                          log_);
        }
        notes.push_back("reset " + std::to_string(attempt.badValues.size()) + " value" +
                        (attempt.badValues.size() == 1 ? "" : "s") + " in " + Name() +
                        " that the game cannot use to their defaults: " + DescribeBadValues(attempt.badValues) +
                        "; the file as it was is kept at " + keptAt);
        if (status == Status::Ok) status = Status::Mended;
    }
    if (!Finish(attempt)) return RefuseAttempt(attempt);
    TidyCopiesAside(file_, foundCopy_, strayJournal_, log_);

    SaveOpenResult result;
    result.status = status;
    for (const std::string& note : notes) result.message += (result.message.empty() ? "save: " : "; ") + note;
    if (!result.message.empty()) log_.Write(result.message);
    opened = OpenedSave{std::move(attempt.db), std::move(nameLock_), std::move(fileLock_), std::move(attempt.values),
                        attempt.formatVersion, attempt.needsStamp};
    return result;
}

// A file with bytes in it that is no SQLite file, where the game has never kept a save: the player's own
// file named by mistake, which is not the game's to move aside. The game's marks: the default save path,
// its lock file beside it, or its analytics beside it.
bool IsSomeoneElsesFile(const fs::path& file) {
    off_t size = 0;
    if (!IsRegularFile(file, &size) || size == 0 || StartsWith(file, kSqliteMagic)) return false;
    if (const fs::path standard = DefaultSavePath(); !standard.empty() && SameFile(file, standard)) return false;
    if (IsRegularFile(file.string() + ".lock")) return false;
    const fs::path analytics = file.parent_path() / "analytics.jsonl";
    return !(IsRegularFile(analytics) && StartsWith(analytics, "{\"service\":\""));
}

}  // namespace

fs::path DefaultSavePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / "tarvokan" / "save.db";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tarvokan" / "save.db";
    return {};
}

SaveOpenResult SqliteSaveStore::Open(const fs::path& path, const SaveKeySchema& schema, DebugLog& log, UtcTime now) {
    if (path.empty()) {
        return Refuse(SaveOpenResult::Status::Unwritable,
                      "save: there is no place for the save: neither XDG_DATA_HOME nor HOME is set", log);
    }
    std::string error;
    if (!CreatePrivateDirectories(path.parent_path(), error)) {
        return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot create the save folder " + error, log);
    }
    fs::path file;
    if (!ResolveSaveLink(path, file, error)) {
        return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot use " + error, log);
    }
    // Before anything is made beside it, the lock file included.
    if (IsSomeoneElsesFile(file)) {
        return Refuse(SaveOpenResult::Status::NotASave,
                      "save: " + file.string() +
                          " is not a save of the game (no SQLite file, where the game has never kept one); left it "
                          "as it is",
                      log);
    }
    std::optional<OpenedSave> opened;
    SaveOpenResult result = Opener(file, schema, log, now).Run(opened);
    if (!opened) return result;
    result.store.reset(new SqliteSaveStore(file, schema, log, opened->db.release(), opened->nameLock.Release(),
                                           opened->fileLock.Release(), std::move(opened->values),
                                           opened->formatVersion, opened->needsStamp));
    if (!result.store->PrepareStatements()) {
        const std::string why = Printable(sqlite3_errmsg(result.store->db_));
        result.store->Close();
        return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot use " + file.string() + ": " + why, log);
    }
    return result;
}

}  // namespace tarvokan::engine
