#include "engine/SqliteSaveStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tarvokan::engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};
// Another process may hold a read for a moment (the sqlite3 client, `--notifications`); waiting longer
// would stall a frame.
constexpr int kBusyTimeoutMs = 100;
constexpr int kMaxAsideSuffix = 1000;

// The date-times the text form can hold: four-digit years.
constexpr std::int64_t kMinStorableMillis =
    std::chrono::sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count() * std::int64_t{86'400'000};
constexpr std::int64_t kMaxStorableMillis =
    (std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch().count()) * std::int64_t{86'400'000} - 1;

enum class Outcome { Ok, Damaged, Unwritable, Busy };

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using ValueMap = std::map<std::string, SaveValue, std::less<>>;

struct LoadAttempt {
    Outcome outcome = Outcome::Unwritable;
    // Why it is damaged, or why it cannot be used.
    std::string why;
    Connection db;
    ValueMap values;
    // The file's user_version as found; a file this attempt created is current.
    std::int32_t formatVersion = SqliteSaveStore::kUserVersion;
};

Outcome OutcomeOfSqliteError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Outcome::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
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
    attempt.outcome = OutcomeOfSqliteError(rc);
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

std::string_view ProblemWithEnumRange(const SaveValue& value, const std::optional<SaveKeyRule>& rule) {
    if (!rule || value.type != SaveType::Enum) return "";
    return value.integer >= rule->minEnum && value.integer <= rule->maxEnum ? "" : "an enumeration value out of range";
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

std::string ErrnoText() { return std::strerror(errno); }

bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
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

// Creates the save file with mode 0600 whatever the umask; says whether it is empty (new).
bool CreateFileIfMissing(const fs::path& path, bool& isEmpty, LoadAttempt& attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        isEmpty = true;
        return true;
    }
    struct stat info {};
    if (errno != EEXIST || ::stat(path.c_str(), &info) != 0) {
        attempt.why = "creating the file: " + ErrnoText();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        attempt.why = "it is not a regular file";
        return false;
    }
    isEmpty = info.st_size == 0;
    if (isEmpty) {
        struct stat wal {};
        const fs::path walPath = path.string() + "-wal";
        if (::stat(walPath.c_str(), &wal) == 0 && wal.st_size > 0) {
            return Damage(attempt, "an empty file beside a leftover write-ahead log");
        }
    }
    return true;
}

bool TakeLock(const fs::path& lockPath, int& lockFd, std::string& error, bool& busy) {
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        error = lockPath.string() + ": " + ErrnoText();
        return false;
    }
    ::fchmod(lockFd, 0600);
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    busy = errno == EWOULDBLOCK;
    error = lockPath.string() + ": " + ErrnoText();
    ::close(lockFd);
    lockFd = -1;
    return false;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the save and its sidecar files aside under a name no earlier copy has: link() refuses an
// existing name, so nothing is ever replaced.
bool MoveAside(const fs::path& path, UtcTime now, fs::path& movedTo, std::string& error) {
    const std::string base = path.string() + ".damaged-" + FormatFileStamp(now);
    for (int suffix = 0; suffix < kMaxAsideSuffix; ++suffix) {
        const std::string candidate = suffix == 0 ? base : base + "-" + std::to_string(suffix);
        bool taken = Exists(candidate);
        for (const char* sidecar : kSidecarSuffixes) taken = taken || Exists(candidate + sidecar);
        if (taken) continue;
        if (::link(path.c_str(), candidate.c_str()) != 0) {
            if (errno == EEXIST) continue;
            error = "linking " + candidate + ": " + ErrnoText();
            return false;
        }
        for (const char* sidecar : kSidecarSuffixes) {
            const std::string from = path.string() + sidecar;
            if (Exists(from) && ::link(from.c_str(), (candidate + sidecar).c_str()) != 0) {
                error = "linking " + candidate + sidecar + ": " + ErrnoText();
                return false;
            }
        }
        if (::unlink(path.c_str()) != 0) {
            error = "removing " + path.string() + ": " + ErrnoText();
            return false;
        }
        for (const char* sidecar : kSidecarSuffixes) ::unlink((path.string() + sidecar).c_str());
        SyncDirectory(path.parent_path());
        movedTo = candidate;
        return true;
    }
    error = "every name up to " + base + "-" + std::to_string(kMaxAsideSuffix - 1) + " is taken";
    return false;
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

bool InitializeFile(sqlite3* db, LoadAttempt& attempt) {
    // In the rollback journal, before WAL is switched on: a crash leaves either an empty file or a
    // complete one.
    const std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id = " +
                            std::to_string(SqliteSaveStore::kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(SqliteSaveStore::kUserVersion) + "; " +
                            kCreateTable + "; COMMIT;";
    return Execute(db, sql.c_str(), attempt, "creating the save");
}

// Whether the file needs our application id and version written (a file made by hand has neither).
bool CheckIdentity(sqlite3* db, LoadAttempt& attempt, bool& needsStamp) {
    const auto applicationId = QueryInteger(db, "PRAGMA application_id", attempt, "reading the application id");
    const auto version = QueryInteger(db, "PRAGMA user_version", attempt, "reading the version");
    const auto tables = QueryInteger(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'save'",
                                     attempt, "reading the tables");
    if (!applicationId || !version || !tables) return false;
    if (*applicationId != 0 && *applicationId != SqliteSaveStore::kApplicationId) {
        return Damage(attempt, "application id " + std::to_string(*applicationId) + " belongs to another program");
    }
    if (*version > SqliteSaveStore::kUserVersion) {
        return Damage(attempt, "format version " + std::to_string(*version) + " is newer than this game's " +
                                   std::to_string(SqliteSaveStore::kUserVersion));
    }
    if (*tables != 1) return Damage(attempt, "it has no save table");
    attempt.formatVersion = static_cast<std::int32_t>(*version);  // SQLite keeps user_version in 32 bits
    needsStamp = *applicationId == 0 || *version < SqliteSaveStore::kUserVersion;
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

bool LoadRows(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, LoadAttempt& attempt) {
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
            return Damage(attempt, "key " + Printable(key) + " has type '" + Printable(typeName) + "', not '" +
                                       std::string(SaveTypeName(rule->type)) + "'");
        }
        std::string why;
        std::optional<SaveValue> value = type ? DecodeValue(*type, row, 2, why) : std::nullopt;
        if (value && !ProblemWithEnumRange(*value, rule).empty()) {
            why = "holds " + std::string(ProblemWithEnumRange(*value, rule));
            value.reset();
        }
        if (!value && rule) return Damage(attempt, "key " + Printable(key) + " " + why);
        if (!value) {
            // Not ours to judge: a key this version does not know stays in the file as it is.
            log.Write("save: kept unknown key " + Printable(key) + " unread (type '" + Printable(typeName) + "')");
            continue;
        }
        attempt.values.emplace(std::string(key), *value);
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
    return Execute(db, "PRAGMA synchronous = FULL", attempt, "setting synchronous writes");
}

bool StampIdentity(sqlite3* db, LoadAttempt& attempt) {
    const std::string sql = "PRAGMA application_id = " + std::to_string(SqliteSaveStore::kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(SqliteSaveStore::kUserVersion) + ";";
    return Execute(db, sql.c_str(), attempt, "writing the application id");
}

LoadAttempt TryLoad(const fs::path& path, const SaveKeySchema& schema, DebugLog& log) {
    LoadAttempt attempt;
    bool isEmpty = false;
    if (!CreateFileIfMissing(path, isEmpty, attempt)) return attempt;

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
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
    if (!CheckIntegrity(raw, attempt)) return attempt;
    bool needsStamp = false;
    if (isEmpty) {
        if (!InitializeFile(raw, attempt)) return attempt;
    } else if (!CheckIdentity(raw, attempt, needsStamp) || !CheckColumns(raw, attempt) ||
               !LoadRows(raw, schema, log, attempt)) {
        return attempt;
    }
    if (!UseDurableJournal(raw, log, attempt)) return attempt;
    if (needsStamp && !StampIdentity(raw, attempt)) return attempt;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.outcome = Outcome::Ok;
    return attempt;
}

SaveOpenResult Refuse(SaveOpenResult::Status status, std::string message, DebugLog& log) {
    log.Write(message);
    SaveOpenResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

SaveOpenResult RefuseAttempt(const fs::path& path, const LoadAttempt& attempt, DebugLog& log) {
    if (attempt.outcome == Outcome::Busy) {
        return Refuse(SaveOpenResult::Status::Busy,
                      "save: " + path.string() + " is in use by another program (" + attempt.why + ")", log);
    }
    return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot use " + path.string() + ": " + attempt.why, log);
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
    int lockFd = -1;
    bool busy = false;
    if (!TakeLock(path.string() + ".lock", lockFd, error, busy)) {
        if (busy) {
            return Refuse(SaveOpenResult::Status::Busy,
                          "save: " + path.string() + " is in use by another copy of the game", log);
        }
        return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot lock the save: " + error, log);
    }

    SaveOpenResult::Status status = SaveOpenResult::Status::Ok;
    std::string message;
    LoadAttempt attempt = TryLoad(path, schema, log);
    if (attempt.outcome == Outcome::Damaged) {
        attempt.db.reset();  // closed before its files move
        fs::path movedTo;
        if (!MoveAside(path, now, movedTo, error)) {
            ::close(lockFd);
            return Refuse(SaveOpenResult::Status::Unwritable,
                          "save: " + path.string() + " is damaged (" + attempt.why +
                              ") and could not be moved aside: " + error,
                          log);
        }
        message = "save: " + path.string() + " was damaged (" + attempt.why + "); moved it aside to " +
                  movedTo.string() + " and started a fresh save";
        log.Write(message);
        status = SaveOpenResult::Status::RecoveredFromDamage;
        attempt = TryLoad(path, schema, log);
        // A file this open has just created cannot be damaged; if it is, the disk is failing.
        if (attempt.outcome == Outcome::Damaged) attempt.outcome = Outcome::Unwritable;
    }
    if (attempt.outcome != Outcome::Ok) {
        ::close(lockFd);
        return RefuseAttempt(path, attempt, log);
    }

    std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore(path, schema, log, attempt.db.release(), lockFd,
                                                               std::move(attempt.values), attempt.formatVersion));
    if (!store->PrepareStatements()) {
        const std::string why = Printable(sqlite3_errmsg(store->db_));
        store->Close();
        return Refuse(SaveOpenResult::Status::Unwritable, "save: cannot use " + path.string() + ": " + why, log);
    }
    SaveOpenResult result;
    result.status = status;
    result.message = std::move(message);
    result.store = std::move(store);
    return result;
}

SqliteSaveStore::SqliteSaveStore(fs::path path, SaveKeySchema schema, DebugLog& log, sqlite3* db, int lockFd,
                                 ValueMap values, std::int32_t formatVersionFound)
    : path_(std::move(path)), schema_(std::move(schema)), log_(&log), db_(db), lockFd_(lockFd),
      values_(std::move(values)), formatVersionFound_(formatVersionFound) {
    // The game's whole key table fits, so a save never grows the list.
    dirty_.reserve(values_.size() + 256);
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
    return it->second;
}

bool SqliteSaveStore::AcceptsWrite(std::string_view key, const SaveValue& value,
                                   ValueMap::const_iterator existing) const {
    if (db_ == nullptr) {
        Complain(key, "was written after the save closed; ignored");
        return false;
    }
    const std::string_view problem = ProblemWithValue(value);
    if (!problem.empty()) {
        Complain(key, std::string("refused ") + std::string(problem));
        return false;
    }
    // A key already held with this type has passed the schema; only an enumeration's range can change.
    const bool knownGood = existing != values_.end() && existing->second.type == value.type &&
                           value.type != SaveType::Enum;
    if (knownGood || !schema_) return true;
    const std::optional<SaveKeyRule> rule = schema_(key);
    if (rule && rule->type != value.type) {
        // Written, it would make the file fail its check at the next start.
        Complain(key, std::string("is a ") + std::string(SaveTypeName(rule->type)) + " key; refused a " +
                          std::string(SaveTypeName(value.type)) + " write");
        return false;
    }
    const std::string_view rangeProblem = ProblemWithEnumRange(value, rule);
    if (!rangeProblem.empty()) {
        Complain(key, std::string("refused ") + std::string(rangeProblem));
        return false;
    }
    return true;
}

void SqliteSaveStore::Write(std::string_view key, const SaveValue& value) {
    auto it = values_.find(key);
    if (!AcceptsWrite(key, value, it)) return;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        SaveValue& held = it->second;
        if (held.type == value.type && held.integer == value.integer && held.real == value.real) return;
        held = value;
    }
    MarkDirty(it);
}

void SqliteSaveStore::MarkDirty(ValueMap::iterator entry) {
    for (const ValueMap::iterator& dirty : dirty_) {
        if (dirty == entry) return;
    }
    dirty_.push_back(entry);
}

void SqliteSaveStore::Flush() {
    if (dirty_.empty() || db_ == nullptr) return;
    if (!CommitDirty()) {
        ReportFlushFailure();
        return;
    }
    dirty_.clear();
    if (flushFailing_) log_->Write("save: writing " + path_.string() + " works again");
    flushFailing_ = false;
}

bool SqliteSaveStore::CommitDirty() {
    const auto run = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_)) return false;
    for (const ValueMap::iterator& entry : dirty_) {
        if (!WriteRow(entry)) {
            run(rollback_);
            return false;
        }
    }
    if (!run(commit_)) {
        if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
        return false;
    }
    return true;
}

bool SqliteSaveStore::WriteRow(ValueMap::const_iterator entry) {
    const std::string& key = entry->first;
    const SaveValue& value = entry->second;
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
        case SaveType::DateTime: {
            const std::string text = FormatIso8601(UtcTime{value.integer});
            sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void SqliteSaveStore::ReportFlushFailure() {
    // Once per run of failures: a full disk would otherwise fill the log a frame at a time.
    if (flushFailing_) return;
    flushFailing_ = true;
    log_->Write("save: could not write " + path_.string() + ": " + Printable(sqlite3_errmsg(db_)) + "; keeping " +
                std::to_string(dirty_.size()) + " changes for the next save");
}

void SqliteSaveStore::Close() {
    if (db_ != nullptr) {
        Flush();
        FinalizeStatements();
        // Fold the log into the file so save.db alone is the whole save for anyone who copies it.
        if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK) {
            log_->Write("save: could not fold the write-ahead log into " + path_.string() + ": " +
                        Printable(sqlite3_errmsg(db_)));
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void SqliteSaveStore::Complain(std::string_view key, std::string_view what) const {
    log_->Write("save: key " + Printable(key) + " " + std::string(what));
}

}  // namespace tarvokan::engine
