/*
 * Decides whether an open SQLite database can serve as the game's save, and loads its values. The
 * checks run from the most basic to the most specific: SQLite's own integrity check, the identity
 * numbers, the table's columns, then the rows. They share one LoadAttempt, and the first check to
 * fail leaves its outcome and reason there and ends the run. A single unusable value of a known
 * key does not fail the load; it is listed apart from the values. Helpers that judge the raw file
 * header need only its bytes, not a connection.
 */
#include "engine/SaveTableCheck.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include "engine/SaveValueCodec.h"

namespace tarvokan::engine {

namespace savefile {

namespace {

// Masks off SQLite's extended result code so that variants share their primary code's outcome:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Codes not named here, such as a
// full disk or an I/O error, come out as Unwritable, so damage is claimed only on evidence of it.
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

std::optional<std::int64_t> QueryInteger(sqlite3* db, const char* sql, LoadAttempt& attempt, std::string_view doing) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, sql, rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        // These queries must yield a row, so a clean end without one is treated as corruption. On
        // nullopt the attempt already holds the reason, and callers need only return.
        Fail(attempt, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, db, doing);
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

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
    // With no newline in the text, find gives npos and substr keeps the whole finding.
    return Damage(attempt, "integrity check: " + Printable(verdict.substr(0, verdict.find('\n'))));
}

bool CheckIdentity(sqlite3* db, const SaveKeySchema& schema, LoadAttempt& attempt) {
    const auto applicationId = QueryInteger(db, "PRAGMA application_id", attempt, "reading the application id");
    const auto version = QueryInteger(db, "PRAGMA user_version", attempt, "reading the version");
    const auto tables = QueryInteger(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'save'",
                                     attempt, "reading the tables");
    // All three queries have run by now; if several failed, the reason of the last one stands.
    if (!applicationId || !version || !tables) return false;
    // Stored before it is judged, because CheckTable compares it once more after this check
    // passes.
    attempt.applicationId = *applicationId;
    // Zero is what SQLite reports when no id was ever set, so it is let through here and marked
    // for stamping below.
    if (*applicationId != 0 && *applicationId != schema.applicationId) {
        return Damage(attempt, "application id " + std::to_string(*applicationId) + " belongs to another program");
    }
    // Comes after the id, since another program's version number means nothing here, and before
    // the table count, so that a newer save with another layout is reported as Newer and not as
    // damaged. With a schema at version 3, a file at 4 stops here, while one at 2 goes on and
    // needs a stamp.
    if (*version > schema.formatVersion) {
        attempt.outcome = Outcome::Newer;
        attempt.why = "format version " + std::to_string(*version) + "; this one reads up to " +
                      std::to_string(schema.formatVersion);
        return false;
    }
    if (*tables != 1) return Damage(attempt, "it has no save table");
    attempt.formatVersion = static_cast<std::int32_t>(*version);  // SQLite keeps user_version in 32 bits
    attempt.needsStamp = *applicationId == 0 || *version < schema.formatVersion;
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
        // Must precede the indexing below: at a fourth column count is 3, one past the last
        // expected entry. After the increment, count is the one-based number used in the message.
        if (count == kExpected.size()) return Damage(attempt, "the save table has more than three columns");
        const ExpectedColumn& expected = kExpected[count++];
        const std::string_view name = ColumnText(statement.get(), 1);
        const std::string_view declaredType = ColumnText(statement.get(), 2);
        const bool notNull = sqlite3_column_int(statement.get(), 3) != 0;
        const int primaryKey = sqlite3_column_int(statement.get(), 5);
        // The lengths are compared first because sqlite3_strnicmp looks at only that many
        // characters; without this, a declared "TE" would match "TEXT". Case is ignored for the
        // type but not for the column's name.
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
        // Asked before the key is read as text, since SQLite leaves the column type undefined
        // after a conversion. A NULL key ends up here too.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            log.Write("save: kept a row whose key is not text, unread");
            continue;
        }
        const std::string_view key = ColumnText(row, 0);
        const std::string_view typeName = ColumnText(row, 1);
        const std::optional<SaveType> type = SaveTypeFromName(typeName);
        const std::optional<SaveKeyRule> rule = schema.RuleOf(key);
        // An unrecognised type name leaves `type` empty, which also compares unequal, so for a
        // known key it counts as a wrong type. Past this point a key with a rule has a valid type.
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
        // Unknown keys that decode are loaded as well, with an empty rule. The key is copied
        // because the row's memory lasts only until the next step.
        attempt.values.emplace(std::string(key), SqliteSaveStore::Entry{*value, rule});
    }
    // The loop also ends on an error; only SQLITE_DONE proves that every row was seen. Rows loaded
    // before an error stay in the attempt, so its outcome must be looked at first.
    if (rc != SQLITE_DONE) {
        Fail(attempt, rc, db, "reading the keys");
        return false;
    }
    return true;
}

}  // namespace

// Call this straight after the failing call: sqlite3_errmsg describes the connection's latest
// error, and another call on it may replace the text.
void Fail(LoadAttempt& attempt, int rc, sqlite3* db, std::string_view doing) {
    attempt.outcome = OutcomeOfSqliteError(rc, db);
    attempt.why = std::string(doing) + ": " + Printable(sqlite3_errmsg(db));
}

// The result is false every time, so a check can record the damage and return in one statement.
bool Damage(LoadAttempt& attempt, std::string why) {
    attempt.outcome = Outcome::Damaged;
    attempt.why = std::move(why);
    return false;
}

bool Execute(sqlite3* db, const char* sql, LoadAttempt& attempt, std::string_view doing) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(attempt, rc, db, doing);
    // Autocommit is off while a transaction is open, so a batch that fails after its BEGIN does
    // not leave it open. The rollback comes after Fail, as it would overwrite the error message.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::optional<Header> ReadHeader(int fd) {
    Header header{};
    // An empty or short file and a failed read all give nullopt, the same as a wrong magic.
    if (::pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) return std::nullopt;
    if (std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0) return std::nullopt;
    return header;
}

std::int32_t ApplicationIdIn(const Header& header) {
    // The id is stored big-endian: bytes 0, 0, 1, 2 give 258. Each byte is widened to unsigned
    // before the shift, as a first byte of 128 or more would not fit a signed int.
    const std::uint32_t id = std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                             std::uint32_t{header[70]} << 8 | std::uint32_t{header[71]};
    return static_cast<std::int32_t>(id);
}

std::string HeaderProblem(const Header& header) {
    const auto known = [](unsigned char version) { return version == 1 || version == 2; };
    if (known(header[18]) && known(header[19])) return {};
    // A write version SQLite does not know makes the file read-only, which would refuse every start.
    return "its header names file format versions " + std::to_string(header[18]) + " and " +
           std::to_string(header[19]) + ", not SQLite's 1 or 2";
}

bool CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, UtcTime now, bool ourFileBefore,
                LoadAttempt& attempt) {
    if (!CheckIntegrity(db, attempt) || !CheckIdentity(db, schema, attempt)) return false;
    // Stricter than CheckIdentity, which lets an id of 0 pass: a file known to be the game's
    // beforehand must still carry its id after opening.
    if (ourFileBefore && attempt.applicationId != schema.applicationId) {
        return Damage(attempt, "the journal beside it made it another database, application id " +
                                   std::to_string(attempt.applicationId));
    }
    if (!CheckColumns(db, attempt) || !LoadRows(db, schema, log, now, attempt)) return false;
    attempt.outcome = Outcome::Ok;
    return true;
}

std::string IdentityPragmas(const SaveKeySchema& schema, std::int32_t formatVersion) {
    // This is two statements in one string, so it has to go to something that runs them all, as
    // sqlite3_exec does; preparing it would compile only the first.
    return "PRAGMA application_id = " + std::to_string(schema.applicationId) +
           "; PRAGMA user_version = " + std::to_string(formatVersion);
}

}  // namespace savefile

SqliteSaveStore::TableCheck SqliteSaveStore::CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log,
                                                        UtcTime now) {
    savefile::LoadAttempt attempt;
    // Passing false means that a database with id 0 is accepted here.
    savefile::CheckTable(db, schema, log, now, false, attempt);
    TableCheck check;
    switch (attempt.outcome) {
        case savefile::Outcome::Ok: check.verdict = TableCheck::Verdict::Sound; break;
        case savefile::Outcome::Damaged: check.verdict = TableCheck::Verdict::Damaged; break;
        case savefile::Outcome::Newer: check.verdict = TableCheck::Verdict::Newer; break;
        // Busy and Unwritable both end here: the table could not be judged, which says nothing
        // about its content.
        default: check.verdict = TableCheck::Verdict::Failed; break;
    }
    check.why = std::move(attempt.why);
    // Moved whatever the verdict, so a failed check may hand over part of the rows.
    check.values = std::move(attempt.values);
    for (savefile::BadValue& bad : attempt.badValues) check.badKeys.push_back(std::move(bad.key));
    return check;
}

}  // namespace tarvokan::engine
