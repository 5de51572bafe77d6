#include "engine/SqliteSaveStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace tarvokan::engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};
// A new save is made whole under this name beside the save, then renamed into place.
constexpr const char* kNewSaveSuffix = ".new";
// Another process may hold a read for a moment (the sqlite3 client, `--notifications`); waiting longer
// would stall a frame.
constexpr int kBusyTimeoutMs = 100;
constexpr int kMaxAsideSuffix = 1000;
// Copies kept as found after crashes: the newest few are enough to look back at; older ones are crash
// residue that would fill the disk over months of kills.
constexpr std::size_t kFoundCopiesKept = 3;
// The write-ahead log folds into the file every this many pages and is cut back to this size after,
// so that a kill leaves (and the copy kept as found holds) a small log rather than megabytes.
constexpr int kAutoCheckpointPages = 32;
constexpr int kJournalSizeLimitBytes = 128 * 1024;
// Flushes between tries after a failed commit that is not a passing lock: about one second of frames
// at first, doubling to about ten.
constexpr int kFirstRetryInterval = 60;
constexpr int kMaxRetryInterval = 600;
// The first bytes of every SQLite database; then, at 18 and 19, its write and read format versions.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// The date-times the text form can hold: four-digit years.
constexpr std::int64_t kMinStorableMillis =
    std::chrono::sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count() * std::int64_t{86'400'000};
constexpr std::int64_t kMaxStorableMillis =
    (std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch().count()) * std::int64_t{86'400'000} - 1;

enum class Outcome { Ok, Damaged, Unwritable, Busy, Newer };

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

using ValueMap = SqliteSaveStore::ValueMap;

// A known key whose stored value the game cannot use.
struct BadValue {
    std::string key;
    std::string why;
};

struct LoadAttempt {
    Outcome outcome = Outcome::Unwritable;
    // Why it is damaged, or why it cannot be used.
    std::string why;
    Connection db;
    ValueMap values;
    // Read as their defaults; their rows are removed once the file as it was is kept.
    std::vector<BadValue> badValues;
    // The file's user_version as found.
    std::int32_t formatVersion = SqliteSaveStore::kUserVersion;
    // The file lacks our application id or has an older version.
    bool needsStamp = false;
    // The application id the checks read (after any recovery).
    std::int64_t applicationId = 0;
};

Outcome OutcomeOfSqliteError(int rc, sqlite3* db) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Outcome::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        case SQLITE_ERROR:
            // A header whose schema format SQLite does not know: damage like any other, not a reason to
            // refuse every start.
            if (db != nullptr && std::string_view(sqlite3_errmsg(db)) == "unsupported file format") {
                return Outcome::Damaged;
            }
            return Outcome::Unwritable;
        default:
            return Outcome::Unwritable;
    }
}

// Keys and messages come from the file: keep the report on one readable line.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxLength = 80;
    std::string out;
    for (const char c : text.substr(0, kMaxLength)) {
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    }
    if (text.size() > kMaxLength) out.append("...");
    return out;
}

void Fail(LoadAttempt& attempt, int rc, sqlite3* db, std::string_view doing) {
    attempt.outcome = OutcomeOfSqliteError(rc, db);
    attempt.why = std::string(doing) + ": " + Printable(sqlite3_errmsg(db));
}

bool Damage(LoadAttempt& attempt, std::string why) {
    attempt.outcome = Outcome::Damaged;
    attempt.why = std::move(why);
    return false;
}

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// Runs constant SQL (no values in it).
bool Execute(sqlite3* db, const char* sql, LoadAttempt& attempt, std::string_view doing) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(attempt, rc, db, doing);
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::optional<std::int64_t> QueryInteger(sqlite3* db, const char* sql, LoadAttempt& attempt, std::string_view doing) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, sql, rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        Fail(attempt, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, db, doing);
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool IsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

bool IsStorableFloat(double value) { return std::isfinite(value) && std::isfinite(static_cast<float>(value)); }

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The checks a value must pass to be in the file, whoever wrote it. Empty when it passes.
std::string_view ProblemWithValue(const SaveValue& value) {
    switch (value.type) {
        case SaveType::Bool:
            return value.integer == 0 || value.integer == 1 ? "" : "a bool that is neither 0 nor 1";
        case SaveType::Int:
        case SaveType::Enum:
            return IsInt32(value.integer) ? "" : "a number outside 32 bits";
        case SaveType::Float:
            return IsStorableFloat(value.real) ? "" : "a float that is not finite";
        case SaveType::Double:
            return std::isfinite(value.real) ? "" : "a double that is not finite";
        case SaveType::DateTime:
            return value.integer >= kMinStorableMillis && value.integer <= kMaxStorableMillis
                       ? ""
                       : "a date-time outside the years 0000-9999";
    }
    return "an unknown type";
}

// The game's range for the key; `openedAt` is the clock at open, for a date-time's limit past it (only
// checked at open: a write is the game's own time). Empty when the value is in range.
std::string ProblemWithRange(const SaveValue& value, const SaveKeyRule& rule, std::optional<UtcTime> openedAt) {
    if (value.type == SaveType::Bool) return {};
    const bool isReal = value.type == SaveType::Float || value.type == SaveType::Double;
    const double number = isReal ? value.real : static_cast<double>(value.integer);
    if (number < rule.min || number > rule.max) {
        const std::string shown = value.type == SaveType::DateTime ? FormatIso8601(UtcTime{value.integer})
                                  : isReal                         ? FormatNumber(value.real)
                                                                   : std::to_string(value.integer);
        return shown + ", outside " + FormatNumber(rule.min) + " to " + FormatNumber(rule.max);
    }
    if (openedAt && value.type == SaveType::DateTime && rule.maxMillisAfterOpen >= 0 &&
        value.integer - openedAt->millis > rule.maxMillisAfterOpen) {
        return FormatIso8601(UtcTime{value.integer}) + ", more than " +
               std::to_string(rule.maxMillisAfterOpen / 86'400'000) + " days past the clock";
    }
    return {};
}

// Reads column `column` of a row as a value of `type`; on failure says why in `why`.
std::optional<SaveValue> DecodeValue(SaveType type, sqlite3_stmt* row, int column, std::string& why) {
    const int storage = sqlite3_column_type(row, column);
    SaveValue value;
    value.type = type;
    switch (type) {
        case SaveType::Bool:
        case SaveType::Int:
        case SaveType::Enum:
            if (storage != SQLITE_INTEGER) {
                why = "is not stored as an integer";
                return std::nullopt;
            }
            value.integer = sqlite3_column_int64(row, column);
            break;
        case SaveType::Float:
        case SaveType::Double:
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
                why = "is not stored as a number";
                return std::nullopt;
            }
            value.real = sqlite3_column_double(row, column);
            if (type == SaveType::Float && IsStorableFloat(value.real)) {
                value.real = static_cast<double>(static_cast<float>(value.real));
            }
            break;
        case SaveType::DateTime: {
            if (storage != SQLITE_TEXT) {
                why = "is not stored as text";
                return std::nullopt;
            }
            const std::optional<UtcTime> time = ParseIso8601(ColumnText(row, column));
            if (!time) {
                why = "holds a date-time that does not read as YYYY-MM-DDTHH:MM:SS.mmmZ";
                return std::nullopt;
            }
            value.integer = time->millis;
            break;
        }
    }
    const std::string_view problem = ProblemWithValue(value);
    if (!problem.empty()) {
        why = "holds ";
        why.append(problem);
        return std::nullopt;
    }
    return value;
}

// --- The file on disk ------------------------------------------------------------------------------
//
// While SQLite has the save open, no other descriptor of it is opened and closed in this process:
// closing one would drop every POSIX lock the process holds on the file, SQLite's included. The store's
// own descriptor (for its flock) is opened before SQLite opens the file and closed after SQLite closes
// it, and the copies read through it.

std::string ErrnoText() { return std::strerror(errno); }

bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether a journal or write-ahead log with something in it lies beside the save.
bool HasSidecarWithData(const fs::path& path) {
    for (const char* suffix : {"-journal", "-wal"}) {
        struct stat info {};
        if (::lstat((path.string() + suffix).c_str(), &info) == 0 && info.st_size > 0) return true;
    }
    return false;
}

// Creates every missing folder on the way, private to the player.
bool CreatePrivateDirectories(const fs::path& directory, std::string& error) {
    if (directory.empty()) return true;
    fs::path partial;
    for (const fs::path& part : directory) {
        partial /= part;
        if (IsDirectory(partial)) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && !(errno == EEXIST && IsDirectory(partial))) {
            error = partial.string() + ": " + ErrnoText();
            return false;
        }
        ::chmod(partial.c_str(), 0700);
    }
    return true;
}

// The save file a path names: the path itself, or the file a symbolic link there leads to. SQLite
// keeps its journal beside that file, so the lock and the copies go there too.
bool ResolveSaveLink(const fs::path& path, fs::path& file, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        file = path;
        return true;
    }
    std::error_code failure;
    file = fs::canonical(path, failure);
    if (failure) {
        error = path.string() + " is a symbolic link that leads to no file (" + failure.message() + ")";
        return false;
    }
    return true;
}

// The lock file is never followed through a symbolic link, and only a file this call creates gets its
// mode set: a link planted there must not lead the game to create or change another file.
bool TakeNameLock(const fs::path& lockPath, UniqueFd& lock, std::string& error, bool& busy) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
    } else if (errno == EEXIST) {
        fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        error = lockPath.string() + (errno == ELOOP ? std::string(" is a symbolic link") : ": " + ErrnoText());
        return false;
    }
    lock = UniqueFd(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = lockPath.string() + " is not a regular file";
        lock.Reset();
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    busy = errno == EWOULDBLOCK;
    error = lockPath.string() + ": " + ErrnoText();
    lock.Reset();
    return false;
}

// Opens the save file for its lock (not through a link: the path is resolved already) and takes it.
Outcome LockSaveFile(const fs::path& file, UniqueFd& lock, struct stat& found, std::string& why) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        why = "opening the file: " + ErrnoText();
        return Outcome::Unwritable;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Outcome::Unwritable;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        why = busy ? "its file is locked by a copy that reached it by another name" : "locking it: " + ErrnoText();
        return busy ? Outcome::Busy : Outcome::Unwritable;
    }
    found = info;
    lock = std::move(fd);
    return Outcome::Ok;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

void RemoveWithSidecars(const fs::path& path) {
    ::unlink(path.c_str());
    for (const char* sidecar : kSidecarSuffixes) ::unlink((path.string() + sidecar).c_str());
}

// A write that failed for want of space (a full disk, a quota, a file-size limit).
bool IsNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Copies every byte of an open file into a new file `to` (never replacing one) and syncs it. A copy
// that fails is removed: half a copy keeps nothing and takes the room the next try needs.
bool CopyBytes(int fromFd, const fs::path& to, std::string& error) {
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const auto fail = [&](const char* doing) {
        const int cause = errno;
        error = std::string(IsNoRoom(cause) ? "no room for a copy: " : "") + doing + " " + to.string() + ": " +
                std::strerror(cause);
        if (out.Valid()) {
            out.Reset();
            ::unlink(to.c_str());
        }
        return false;
    };
    if (!out.Valid()) return fail("creating");
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fromFd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("reading for");
        if (got == 0) break;
        if (!WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(got))) return fail("writing");
        offset += got;
    }
    if (::fsync(out.Get()) != 0) return fail("syncing");
    return true;
}

// A name beside the save for a copy of it and its sidecars that no earlier copy has:
// `save.db.<kind>-<time>`, then "-1", "-2", ... after it. Creating with O_EXCL or link() refuses an
// existing name, so nothing kept is ever replaced.
bool FreeAsideName(const fs::path& path, std::string_view kind, UtcTime now, std::string& stem, std::string& error) {
    const std::string base = path.string() + "." + std::string(kind) + "-" + FormatFileStamp(now);
    for (int suffix = 0; suffix < kMaxAsideSuffix; ++suffix) {
        const std::string candidate = suffix == 0 ? base : base + "-" + std::to_string(suffix);
        bool taken = Exists(candidate);
        for (const char* sidecar : kSidecarSuffixes) taken = taken || Exists(candidate + sidecar);
        if (taken) continue;
        stem = candidate;
        return true;
    }
    error = "every name up to " + base + "-" + std::to_string(kMaxAsideSuffix - 1) + " is taken";
    return false;
}

// Copies the save, read through `saveFd`, and (with `withSidecars`, only while SQLite does not have
// the file open) each sidecar beside it, under a free name of `kind`. On a failure nothing of the copy
// is left behind.
bool CopyAside(const fs::path& path, int saveFd, std::string_view kind, UtcTime now, bool withSidecars,
               std::string& copiedTo, std::string& error) {
    std::string stem;
    if (!FreeAsideName(path, kind, now, stem, error) || !CopyBytes(saveFd, stem, error)) return false;
    if (withSidecars) {
        for (const char* sidecar : kSidecarSuffixes) {
            const std::string from = path.string() + sidecar;
            const UniqueFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!in.Valid() && errno == ENOENT) continue;
            if (!in.Valid()) error = "reading " + from + ": " + ErrnoText();
            if (!in.Valid() || !CopyBytes(in.Get(), stem + sidecar, error)) {
                RemoveWithSidecars(stem);
                return false;
            }
        }
    }
    SyncDirectory(path.parent_path());
    copiedTo = stem;
    return true;
}

// Moves the save (when `withSave`) and its sidecar files aside under a free name of `kind`.
bool MoveAside(const fs::path& path, std::string_view kind, UtcTime now, bool withSave, std::string& movedTo,
               std::string& error) {
    std::string stem;
    if (!FreeAsideName(path, kind, now, stem, error)) return false;
    if (withSave && ::link(path.c_str(), stem.c_str()) != 0) {
        error = "linking " + stem + ": " + ErrnoText();
        return false;
    }
    for (const char* sidecar : kSidecarSuffixes) {
        const std::string from = path.string() + sidecar;
        if (Exists(from) && ::link(from.c_str(), (stem + sidecar).c_str()) != 0) {
            error = "linking " + stem + sidecar + ": " + ErrnoText();
            return false;
        }
    }
    if (withSave && ::unlink(path.c_str()) != 0) {
        error = "removing " + path.string() + ": " + ErrnoText();
        return false;
    }
    for (const char* sidecar : kSidecarSuffixes) ::unlink((path.string() + sidecar).c_str());
    SyncDirectory(path.parent_path());
    movedTo = stem;
    return true;
}

// Builds a file under a temporary name beside `path` (`fill` writes its content), syncs it, locks it,
// and renames it into place: a kill at any moment leaves the old state or the whole new file, never a
// half one. `lock` holds the new file's lock after.
template <typename Fill>
bool ReplaceAtomically(const fs::path& path, UniqueFd& lock, std::string& why, Fill fill) {
    const fs::path temp = path.string() + kNewSaveSuffix;
    RemoveWithSidecars(temp);  // what a kill during an earlier creation left
    UniqueFd fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        why = "creating " + temp.string() + ": " + ErrnoText();
        return false;
    }
    ::fchmod(fd.Get(), 0600);
    // Locked before its name is the save's, so no other copy can take the new file first.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !fill(temp, fd.Get(), why) || ::fsync(fd.Get()) != 0) {
        if (why.empty()) why = "writing " + temp.string() + ": " + ErrnoText();
        RemoveWithSidecars(temp);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = "renaming " + temp.string() + ": " + ErrnoText();
        RemoveWithSidecars(temp);
        return false;
    }
    SyncDirectory(path.parent_path());
    lock = std::move(fd);
    return true;
}

// A new, empty save: the table, our application id and version, in one transaction in the rollback
// journal; closed, so its journal is gone and the file stands alone.
bool CreateNewSave(const fs::path& path, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [](const fs::path& temp, int, std::string& error) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        const Connection db(raw);
        const std::string sql = "PRAGMA synchronous = FULL; BEGIN IMMEDIATE; PRAGMA application_id = " +
                                std::to_string(SqliteSaveStore::kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(SqliteSaveStore::kUserVersion) + "; " +
                                kCreateTable + "; COMMIT;";
        if (rc != SQLITE_OK || sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = "creating the save: " + Printable(sqlite3_errmsg(raw));
            return false;
        }
        return true;
    });
}

// Every byte of one open file after the end of another; false (errno set) when a read or write fails.
bool AppendAll(int fromFd, int toFd) {
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fromFd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        if (!WriteAll(toFd, buffer.data(), static_cast<std::size_t>(got))) return false;
        offset += got;
    }
}

// A save made from the bytes of a copy kept aside (without its sidecars).
bool RestoreCopy(const fs::path& path, const fs::path& copy, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [&copy](const fs::path& temp, int fd, std::string& error) {
        const UniqueFd in(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.Valid() || !AppendAll(in.Get(), fd)) {
            error = "restoring " + copy.string() + " as " + temp.string() + ": " + ErrnoText();
            return false;
        }
        return true;
    });
}

// The save's file made its own: a whole copy of the bytes read through `saveFd`, renamed over the path.
bool CopyOverItself(const fs::path& path, int saveFd, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [saveFd](const fs::path& temp, int fd, std::string& error) {
        if (AppendAll(saveFd, fd)) return true;
        error = std::string(IsNoRoom(errno) ? "no room for a copy: " : "") + "writing " + temp.string() + ": " +
                ErrnoText();
        return false;
    });
}

// The first 100 bytes of a database file: SQLite's header.
using Header = std::array<unsigned char, 100>;

// The header as it is on disk; nullopt when the file is too short or is no SQLite file (which SQLite
// itself reports).
std::optional<Header> ReadHeader(int fd) {
    Header header{};
    if (::pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) return std::nullopt;
    if (std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0) return std::nullopt;
    return header;
}

// The application id, a big-endian 32-bit number at offset 68.
std::int32_t ApplicationIdIn(const Header& header) {
    const std::uint32_t id = std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                             std::uint32_t{header[70]} << 8 | std::uint32_t{header[71]};
    return static_cast<std::int32_t>(id);
}

// The header fields SQLite reads before anything else; empty when they are SQLite's.
std::string HeaderProblem(const Header& header) {
    const auto known = [](unsigned char version) { return version == 1 || version == 2; };
    if (known(header[18]) && known(header[19])) return {};
    // A write version SQLite does not know makes the file read-only, which would refuse every start.
    return "its header names file format versions " + std::to_string(header[18]) + " and " +
           std::to_string(header[19]) + ", not SQLite's 1 or 2";
}

// --- Checks on an open file ------------------------------------------------------------------------

bool CheckIntegrity(sqlite3* db, LoadAttempt& attempt) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, "PRAGMA integrity_check", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        Fail(attempt, rc, db, "integrity check");
        return false;
    }
    std::string_view verdict = ColumnText(statement.get(), 0);
    if (verdict == "ok") return true;
    // The first finding is enough to name the damage; the header line only says which database.
    constexpr std::string_view kHeader = "*** in database main ***\n";
    if (verdict.substr(0, kHeader.size()) == kHeader) verdict.remove_prefix(kHeader.size());
    return Damage(attempt, "integrity check: " + Printable(verdict.substr(0, verdict.find('\n'))));
}

bool CheckIdentity(sqlite3* db, LoadAttempt& attempt) {
    const auto applicationId = QueryInteger(db, "PRAGMA application_id", attempt, "reading the application id");
    const auto version = QueryInteger(db, "PRAGMA user_version", attempt, "reading the version");
    const auto tables = QueryInteger(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'save'",
                                     attempt, "reading the tables");
    if (!applicationId || !version || !tables) return false;
    attempt.applicationId = *applicationId;
    if (*applicationId != 0 && *applicationId != SqliteSaveStore::kApplicationId) {
        return Damage(attempt, "application id " + std::to_string(*applicationId) + " belongs to another program");
    }
    if (*version > SqliteSaveStore::kUserVersion) {
        attempt.outcome = Outcome::Newer;
        attempt.why = "format version " + std::to_string(*version) + "; this one reads up to " +
                      std::to_string(SqliteSaveStore::kUserVersion);
        return false;
    }
    if (*tables != 1) return Damage(attempt, "it has no save table");
    attempt.formatVersion = static_cast<std::int32_t>(*version);  // SQLite keeps user_version in 32 bits
    attempt.needsStamp = *applicationId == 0 || *version < SqliteSaveStore::kUserVersion;
    return true;
}

bool CheckColumns(sqlite3* db, LoadAttempt& attempt) {
    struct ExpectedColumn {
        std::string_view name;
        std::string_view declaredType;
        bool mustBeNotNull;
        int primaryKey;
    };
    constexpr std::array<ExpectedColumn, 3> kExpected = {{
        {"key", "TEXT", false, 1},
        {"type", "TEXT", true, 0},
        {"value", "", true, 0},
    }};
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, "PRAGMA table_info(save)", rc);
    if (rc != SQLITE_OK) {
        Fail(attempt, rc, db, "reading the columns");
        return false;
    }
    std::size_t count = 0;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (count == kExpected.size()) return Damage(attempt, "the save table has more than three columns");
        const ExpectedColumn& expected = kExpected[count++];
        const std::string_view name = ColumnText(statement.get(), 1);
        const std::string_view declaredType = ColumnText(statement.get(), 2);
        const bool notNull = sqlite3_column_int(statement.get(), 3) != 0;
        const int primaryKey = sqlite3_column_int(statement.get(), 5);
        const bool typeMatches = declaredType.size() == expected.declaredType.size() &&
                                 sqlite3_strnicmp(declaredType.data(), expected.declaredType.data(),
                                                  static_cast<int>(declaredType.size())) == 0;
        if (name != expected.name || !typeMatches || (expected.mustBeNotNull && !notNull) ||
            primaryKey != expected.primaryKey) {
            return Damage(attempt, "the save table's columns are not key, type, value (column " +
                                       std::to_string(count) + " is '" + Printable(name) + "')");
        }
    }
    if (rc != SQLITE_DONE) {
        Fail(attempt, rc, db, "reading the columns");
        return false;
    }
    if (count != kExpected.size()) return Damage(attempt, "the save table has fewer than three columns");
    return true;
}

// Loads every row. A known key whose value the game cannot use (another type, a value that does not
// decode, one outside its range) costs only that key: it is listed in `badValues` and not loaded.
bool LoadRows(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, UtcTime openedAt, LoadAttempt& attempt) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, "SELECT key, type, value FROM save", rc);
    if (rc != SQLITE_OK) {
        Fail(attempt, rc, db, "reading the keys");
        return false;
    }
    sqlite3_stmt* row = statement.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            log.Write("save: kept a row whose key is not text, unread");
            continue;
        }
        const std::string_view key = ColumnText(row, 0);
        const std::string_view typeName = ColumnText(row, 1);
        const std::optional<SaveType> type = SaveTypeFromName(typeName);
        const std::optional<SaveKeyRule> rule = schema ? schema(key) : std::nullopt;
        if (rule && type != rule->type) {
            attempt.badValues.push_back({std::string(key), "has type '" + Printable(typeName) + "', not '" +
                                                               std::string(SaveTypeName(rule->type)) + "'"});
            continue;
        }
        std::string why;
        const std::optional<SaveValue> value = type ? DecodeValue(*type, row, 2, why) : std::nullopt;
        if (!value && rule) {
            attempt.badValues.push_back({std::string(key), why});
            continue;
        }
        if (!value) {
            // Not ours to judge: a key this version does not know stays in the file as it is.
            log.Write("save: kept unknown key " + Printable(key) + " unread (type '" + Printable(typeName) + "')");
            continue;
        }
        if (rule) {
            if (const std::string problem = ProblemWithRange(*value, *rule, openedAt); !problem.empty()) {
                attempt.badValues.push_back({std::string(key), "holds " + problem});
                continue;
            }
        }
        attempt.values.emplace(std::string(key), SqliteSaveStore::Entry{*value, rule});
    }
    if (rc != SQLITE_DONE) {
        Fail(attempt, rc, db, "reading the keys");
        return false;
    }
    return true;
}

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

// Our application id and this version's format number, for a file that lacks them.
constexpr const char* kStampIdentity = "PRAGMA application_id = 1413567051; PRAGMA user_version = 2";
static_assert(SqliteSaveStore::kApplicationId == 1413567051 && SqliteSaveStore::kUserVersion == 2,
              "kStampIdentity names both numbers");

// Every check of an open on a connected file, which they only read. `ourFileBefore`: the file carried
// our application id before SQLite rolled a journal into it, so it must still carry it.
bool CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, UtcTime now, bool ourFileBefore,
                LoadAttempt& attempt) {
    if (!CheckIntegrity(db, attempt) || !CheckIdentity(db, attempt)) return false;
    if (ourFileBefore && attempt.applicationId != SqliteSaveStore::kApplicationId) {
        return Damage(attempt, "the journal beside it made it another database, application id " +
                                   std::to_string(attempt.applicationId));
    }
    if (!CheckColumns(db, attempt) || !LoadRows(db, schema, log, now, attempt)) return false;
    attempt.outcome = Outcome::Ok;
    return true;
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

// The copies of a kind beside the save, each as its stem (`save.db.<kind>-<time>[-n]`, whose sidecars
// go with it), oldest first. The time sorts as text; a count after it sorts as a number.
std::vector<std::string> CopiesAside(const fs::path& file, std::string_view kind) {
    const std::string prefix = file.filename().string() + "." + std::string(kind) + "-";
    struct Copy {
        std::string stamp;
        int count = 0;
        std::string stem;
    };
    std::vector<Copy> copies;
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        for (const char* sidecar : kSidecarSuffixes) {
            const std::string_view suffix(sidecar);
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                name.resize(name.size() - suffix.size());
                break;
            }
        }
        Copy copy;
        copy.stem = (file.parent_path() / name).string();
        copy.stamp = name.substr(prefix.size());
        const std::size_t dash = copy.stamp.find('-');
        if (dash != std::string::npos) {
            copy.count = std::atoi(copy.stamp.c_str() + dash + 1);
            copy.stamp.resize(dash);
        }
        const bool seen = std::any_of(copies.begin(), copies.end(), [&](const Copy& c) { return c.stem == copy.stem; });
        if (!seen) copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.count < b.count;
    });
    std::vector<std::string> stems;
    for (Copy& copy : copies) stems.push_back(std::move(copy.stem));
    return stems;
}

// Once an open has succeeded: the copies kept as found after crashes are cut to the newest few (never
// the ones this open made, whatever the clock says); the copies of damaged, mended or replaced saves
// are the player's, never removed by the game, and only counted in the log.
void TidyCopiesAside(const fs::path& file, const std::string& keptNow, const std::string& movedNow, DebugLog& log) {
    std::vector<std::string> found = CopiesAside(file, "found");
    const auto madeNow = [&](const std::string& stem) { return stem == keptNow || stem == movedNow; };
    const auto keptNowCount = static_cast<std::size_t>(std::count_if(found.begin(), found.end(), madeNow));
    std::size_t othersToKeep = kFoundCopiesKept - std::min(keptNowCount, kFoundCopiesKept);
    int removed = 0;
    for (auto stem = found.rbegin(); stem != found.rend(); ++stem) {
        if (madeNow(*stem)) continue;
        if (othersToKeep > 0) {
            --othersToKeep;
            continue;
        }
        RemoveWithSidecars(*stem);
        ++removed;
    }
    if (removed > 0) {
        SyncDirectory(file.parent_path());
        log.Write("save: removed " + std::to_string(removed) + " older copies kept as found after crashes beside " +
                  file.string() + "; kept the newest " + std::to_string(kFoundCopiesKept));
    }
    std::size_t kept = 0;
    for (const char* kind : {"damaged", "reset", "before-import"}) kept += CopiesAside(file, kind).size();
    if (kept > 0) {
        log.Write("save: " + std::to_string(kept) + " copies of damaged, mended or replaced saves lie beside " +
                  file.string() + " (.damaged-, .reset-, .before-import-); the game never removes them");
    }
}

// What a successful open hands to the store.
struct OpenedSave {
    Connection db;
    UniqueFd nameLock;
    UniqueFd fileLock;
    ValueMap values;
    std::int32_t formatVersion = SqliteSaveStore::kUserVersion;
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
        return SetAsideSidecars(why) && CreateNewSave(file_, fileLock_, why) ? Outcome::Ok : Outcome::Unwritable;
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
        if (!SetAsideSidecars(why) || !CreateNewSave(file_, replacement, why)) return Outcome::Unwritable;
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
        if (header && ApplicationIdIn(*header) == SqliteSaveStore::kApplicationId) ourFileBeforeRecovery_ = true;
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
            if (!CreateNewSave(file_, fresh, why)) {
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

}  // namespace

SqliteSaveStore::TableCheck SqliteSaveStore::CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log,
                                                        UtcTime now) {
    LoadAttempt attempt;
    ::tarvokan::engine::CheckTable(db, schema, log, now, false, attempt);
    TableCheck check;
    switch (attempt.outcome) {
        case Outcome::Ok: check.verdict = TableCheck::Verdict::Sound; break;
        case Outcome::Damaged: check.verdict = TableCheck::Verdict::Damaged; break;
        case Outcome::Newer: check.verdict = TableCheck::Verdict::Newer; break;
        default: check.verdict = TableCheck::Verdict::Failed; break;
    }
    check.why = std::move(attempt.why);
    check.values = std::move(attempt.values);
    for (BadValue& bad : attempt.badValues) check.badKeys.push_back(std::move(bad.key));
    return check;
}

fs::path DefaultSavePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / "tarvokan" / "save.db";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tarvokan" / "save.db";
    return {};
}

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether the file's first bytes are `prefix`; false when it cannot be read.
bool StartsWith(const fs::path& file, std::string_view prefix) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    std::array<char, 32> bytes{};
    if (!fd.Valid() || prefix.size() > bytes.size()) return false;
    const ssize_t got = ::pread(fd.Get(), bytes.data(), prefix.size(), 0);
    return got == static_cast<ssize_t>(prefix.size()) && std::string_view(bytes.data(), prefix.size()) == prefix;
}

bool IsRegularFile(const fs::path& path, off_t* size = nullptr) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (size != nullptr) *size = info.st_size;
    return true;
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
      identityStale_(identityStale) {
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
        std::optional<SaveKeyRule> rule = schema_ ? schema_(key) : std::nullopt;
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
        const int rc = sqlite3_exec(db_, kStampIdentity, nullptr, nullptr, nullptr);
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
        std::optional<SaveKeyRule> rule = schema_ ? schema_(key) : std::nullopt;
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
    const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(formatVersion) + "; COMMIT";
    if (sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail("committing");
    values_ = std::move(replacement);
    // The rows are the import's, and so is their format: the game brings them up to date at its start.
    identityStale_ = formatVersion < kUserVersion;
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
