// The checks an open runs on a connected database, here on databases in memory (as the save-rows fuzz
// target feeds them): the verdict, the keys loaded and the keys that read as their defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::engine {
namespace {

using Verdict = SqliteSaveStore::TableCheck::Verdict;

// A fixed time for the check, so that the result does not hang on the day the test runs.
constexpr UtcTime kNow{1'798'020'000'000};  // 2026-12-23T10:00:00.000Z
const std::string kIdentity = "PRAGMA application_id = " + std::to_string(kSaveApplicationId) + ";";
// `value` has no declared type, so SQLite converts nothing stored in it: 1500.0 stays a real and 5
// an integer.
const std::string kTable = "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);";
// What a sound save needs: the application id, the format version and the table. The cases that
// are not sound change or leave out some of these.
const std::string kOurs = kIdentity + "PRAGMA user_version = " + std::to_string(kSaveFormatVersion) + ";" + kTable;

struct TableCase {
    const char* name;
    std::string sql;
    Verdict verdict;
    // In the order the check's values are walked, not that of insertion: `goldStash` is inserted
    // first but expected second.
    std::vector<std::string> loaded;
    std::vector<std::string> bad;
};

TEST(SaveTableCheck, ReadsTheVerdictTheKeysAndTheBadValuesOfADatabaseInMemory) {
    const std::string rows = "INSERT INTO save VALUES('goldStash', 'double', 1500.0), ('battlesWon', 'int', 5);";
    // A bad value does not spoil the verdict. Level 4001 is listed as bad while the other two keys
    // still load, and `goldStash` stored as an int is bad although the key is known. An unknown
    // key is loaded and not called bad.
    const TableCase cases[] = {
        {"ours", kOurs + rows, Verdict::Sound, {"battlesWon", "goldStash"}, {}},
        {"a value out of range",
         kOurs + rows + "INSERT INTO save VALUES('HealthgymLevel', 'int', 4001);",
         Verdict::Sound,
         {"battlesWon", "goldStash"},
         {"HealthgymLevel"}},
        {"a key of another type", kOurs + "INSERT INTO save VALUES('goldStash', 'int', 3);",
         Verdict::Sound,
         {},
         {"goldStash"}},
        {"an unknown key kept", kOurs + "INSERT INTO save VALUES('fromANewerGame', 'int', 3);",
         Verdict::Sound,
         {"fromANewerGame"},
         {}},
        {"another program's", "PRAGMA application_id = 7;" + kTable, Verdict::Damaged, {}, {}},
        {"no save table", kIdentity + "CREATE TABLE recipes(name TEXT);", Verdict::Damaged, {}, {}},
        {"a newer game's", kIdentity + "PRAGMA user_version = " + std::to_string(kSaveFormatVersion + 1) + ";" + kTable,
         Verdict::Newer,
         {},
         {}},
    };
    for (const TableCase& tableCase : cases) {
        SCOPED_TRACE(tableCase.name);
        sqlite3* db = nullptr;
        // A database in memory belongs to its connection, so each case starts empty and no rows
        // carry over.
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, tableCase.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        DebugLog log;
        const SqliteSaveStore::TableCheck check = SqliteSaveStore::CheckTable(db, GameSaveSchema(), log, kNow);
        // The result is read after the close, so nothing in it may point into SQLite's memory.
        sqlite3_close(db);
        EXPECT_EQ(check.verdict, tableCase.verdict) << check.why;
        // A reason is given exactly when the verdict is not Sound, so both Damaged and Newer must
        // explain themselves.
        EXPECT_EQ(check.why.empty(), tableCase.verdict == Verdict::Sound) << check.why;
        std::vector<std::string> loaded;
        for (const auto& [key, entry] : check.values) loaded.push_back(key);
        EXPECT_EQ(loaded, tableCase.loaded);
        EXPECT_EQ(check.badKeys, tableCase.bad);
    }
}

}  // namespace
}  // namespace tarvokan::engine
