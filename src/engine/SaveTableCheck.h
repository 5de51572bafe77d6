#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/SaveOpenOutcome.h"
#include "engine/SaveStore.h"
#include "engine/SqliteHandles.h"
#include "engine/SqliteSaveStore.h"
#include "engine/UtcTime.h"

// The checks an open makes of a connected save, which they only read: SQLite's header, the integrity
// check, our identity and version, the table's columns, and every row's value.
namespace tarvokan::engine::savefile {

// The first bytes of every SQLite database; then, at 18 and 19, its write and read format versions.
inline constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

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
    std::int32_t formatVersion = 0;
    // The file lacks our application id or has an older version.
    bool needsStamp = false;
    // The application id the checks read (after any recovery).
    std::int64_t applicationId = 0;
};

// The outcome a failed SQLite call means, with its message, for `doing`.
void Fail(LoadAttempt& attempt, int rc, sqlite3* db, std::string_view doing);
// Marks the attempt damaged; false, for the check to return.
bool Damage(LoadAttempt& attempt, std::string why);
// Runs constant SQL (no values in it), rolling back an open transaction when it fails.
bool Execute(sqlite3* db, const char* sql, LoadAttempt& attempt, std::string_view doing);

// The first 100 bytes of a database file: SQLite's header.
using Header = std::array<unsigned char, 100>;

// The header as it is on disk; nullopt when the file is too short or is no SQLite file (which SQLite
// itself reports).
std::optional<Header> ReadHeader(int fd);
// The application id, a big-endian 32-bit number at offset 68.
std::int32_t ApplicationIdIn(const Header& header);
// The header fields SQLite reads before anything else; empty when they are SQLite's.
std::string HeaderProblem(const Header& header);

// The statements that mark a file as the schema's save of `formatVersion` (no `;` after the last).
std::string IdentityPragmas(const SaveKeySchema& schema, std::int32_t formatVersion);

// Every check of an open on a connected file, which they only read. `ourFileBefore`: the file carried
// our application id before SQLite rolled a journal into it, so it must still carry it. A known key
// whose value the game cannot use costs only that key: it is listed in `badValues` and not loaded.
bool CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, UtcTime now, bool ourFileBefore,
                LoadAttempt& attempt);

}  // namespace tarvokan::engine::savefile
