/*
 * Drives SqliteSaveStore against real files: values set in memory are written in one commit by
 * Flush or Close, then read back through a new open or a plain SQLite connection. Open is the
 * centre of it, since it decides whether a file is used as it is, mended value by value, moved
 * aside as damaged, or refused and left alone. Tests build a file in some state, note its names
 * and bytes, open it and compare. A store holds its save until it is closed or destroyed, so
 * scopes and temporaries mark where one owner ends and the next begins.
 */
#include "engine/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "app/ShellText.h"
#include "core/SaveKeys.h"
#include "engine/AllocationCounter.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::engine {
namespace {

namespace fs = std::filesystem;
using Status = SaveOpenResult::Status;
using tarvokan::test::ReadFile;
using tarvokan::test::WriteFile;

// The 123 milliseconds show that the stamp in a copy's name keeps them. Opening at this fixed time
// lets a test spell out a name such as save.db.damaged-20261223T100000.123Z in advance.
constexpr UtcTime kNow{1'798'020'000'123};  // 2026-12-23T10:00:00.123Z
constexpr const char* kNowStamp = "20261223T100000.123Z";

std::optional<SaveKeyRule> TestSchema(std::string_view key) {
    if (key == "isMusicMuted") return SaveKeyRule{SaveType::Bool};
    if (key == "battlesWon") return SaveKeyRule{SaveType::Int};
    if (key == "totalPlayTime") return SaveKeyRule{SaveType::Float};
    if (key == "goldStash") return SaveKeyRule{SaveType::Double};
    if (key == "savedDateTime") return SaveKeyRule{SaveType::DateTime};
    // The two numbers bound the value: a later test writes 21 and expects it refused as outside 0
    // to 20.
    if (key == "activeTutorialStep") return SaveKeyRule{SaveType::Enum, 0, 20};
    // A key with no rule is not refused. It keeps the type it was written with, as someOtherKey
    // and the counter keys below do.
    return std::nullopt;
}

// The test keys' rules in a save marked as the game's.
SaveKeySchema TestSaveSchema() { return {kSaveApplicationId, kSaveFormatVersion, TestSchema}; }

std::set<std::string> FileNames(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A plain connection, as the sqlite3 client or another program would have.
class RawDatabase {
public:
    // SQLite hands back a handle even for most failed opens, so the destructor closes db_ either
    // way, and closing a null handle does nothing. The default flags create a missing file; tests
    // that just look pass SQLITE_OPEN_READONLY so that they cannot change what they measure.
    explicit RawDatabase(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, flags, nullptr), SQLITE_OK);
    }
    // sqlite3_close refuses while a statement is still open, which is why Rows finalizes its own
    // before it returns. When this was the last connection to a save in WAL mode, closing also
    // folds the log into the file, so a temporary RawDatabase leaves its change in save.db itself.
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Execute(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        sqlite3_free(error);
    }
    // Rows as the sqlite3 client prints them: columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        // If the statement did not compile it is null: the step then returns an error instead of a
        // row, the loop ends at once and the caller gets an empty list beside the failed
        // expectation.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += '|';
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                // SQL NULL comes back as a null pointer, which must not be added to a string; it
                // prints as nothing between the bars.
                row += text != nullptr ? text : "";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A valid save holding one value, closed, then changed by hand with `sql`.
void MakeSaveThenRun(const fs::path& path, const std::string& sql) {
    {
        DebugLog log;
        const SaveOpenResult result = SqliteSaveStore::Open(path, TestSaveSchema(), log, kNow);
        ASSERT_EQ(result.status, SaveOpenResult::Status::Ok) << result.message;
        // No Flush here: the value is written when the store is destroyed at the end of this
        // scope. That also gives up the hold on the file before the plain connection below changes
        // it.
        result.store->SetInt("battlesWon", 3);
    }
    RawDatabase raw(path);
    raw.Execute(sql);
}

class SqliteSaveStoreTest : public ::testing::Test {
protected:
    // Two folders deep, and neither exists at first, so a first open also has to create them. The
    // tail tarvokan/save.db is the one DefaultSavePath puts under XDG_DATA_HOME, which a later
    // test relies on.
    fs::path SavePath() const { return scratch_.Path() / "data" / "tarvokan" / "save.db"; }

    SaveOpenResult OpenAt(const fs::path& path, UtcTime now = kNow) {
        return SqliteSaveStore::Open(path, TestSaveSchema(), log_, now);
    }

    // A function that returns a value cannot use the ASSERT macros, so a bad status is recorded
    // and the store is returned as it is, possibly null. Dropping the result, as in a bare
    // OpenOk() statement, closes the save again at the end of that statement.
    std::unique_ptr<SqliteSaveStore> OpenOk() {
        SaveOpenResult result = OpenAt(SavePath());
        EXPECT_EQ(result.status, Status::Ok) << result.message;
        return std::move(result.store);
    }

    test::ScratchDirectory scratch_;
    // Shared by the opens of one test that go through OpenAt, so messages pile up across them.
    // Setup helpers use a log of their own, which keeps their lines out of what a test looks for
    // here. A store given this log must be gone before the fixture is, as its lines go there.
    DebugLog log_;
};

// The values sit at the edges of their types and are compared exactly, so nothing may be rounded
// on the way to the file and back. The date-time lies before 1970: -86'399'999 ms is one
// millisecond past the start of 1969-12-31, which catches a conversion that truncates towards zero
// instead of rounding down.
TEST_F(SqliteSaveStoreTest, EveryTypeSurvivesCloseAndReopen) {
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        store->SetBool("isMusicMuted", true);
        store->SetInt("battlesWon", std::numeric_limits<std::int32_t>::min());
        EXPECT_TRUE(store->SetFloat("totalPlayTime", 1234.567f));
        EXPECT_TRUE(store->SetDouble("goldStash", 1.0 / 3.0 * 1e300));
        store->SetDateTime("savedDateTime", UtcTime{-86'399'999});
        store->SetEnum("activeTutorialStep", 17);
        store->SetInt("someOtherKey", 42);
    }
    const std::unique_ptr<SqliteSaveStore> store = OpenOk();
    EXPECT_TRUE(store->GetBool("isMusicMuted", false));
    EXPECT_EQ(store->GetInt("battlesWon", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetFloat("totalPlayTime", 0.0f), 1234.567f);
    EXPECT_EQ(store->GetDouble("goldStash", 0.0), 1.0 / 3.0 * 1e300);
    EXPECT_EQ(store->GetDateTime("savedDateTime", UtcTime{}), UtcTime{-86'399'999});
    EXPECT_EQ(store->GetEnum("activeTutorialStep", 0), 17);
    EXPECT_EQ(store->GetInt("someOtherKey", 0), 42);
    // A key that was never written is absent, and the getter answers with the fallback it is
    // given, here 5.
    EXPECT_FALSE(store->HasKey("numEggsHatched"));
    EXPECT_EQ(store->GetInt("numEggsHatched", 5), 5);
}

TEST_F(SqliteSaveStoreTest, ClosedFileAloneReadsAsPlainText) {
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        store->SetBool("isMusicMuted", true);
        store->SetInt("battlesWon", 12);
        store->SetFloat("totalPlayTime", 2.5f);
        store->SetDouble("goldStash", 1234.75);
        store->SetDateTime("savedDateTime", UtcTime{1'798'020'000'000});
        store->SetEnum("activeTutorialStep", 4);
    }
    // Only save.db travels: whatever was in the write-ahead log must be in it.
    const fs::path copy = scratch_.Path() / "copy.db";
    // Copied alone, without the -wal and -shm files. A row missing from the copy would mean that
    // closing the store had not folded its log into the file.
    fs::copy_file(SavePath(), copy);
    RawDatabase raw(copy, SQLITE_OPEN_READONLY);
    // typeof shows how SQLite holds the value, which the printed text alone would hide: a double
    // kept as text would print the same but read back under another storage class. Date-times are
    // the one kind stored as text, in a form a person can read.
    EXPECT_EQ(raw.Rows("SELECT key, type, value, typeof(value) FROM save ORDER BY key"),
              (std::vector<std::string>{
                  "activeTutorialStep|enum|4|integer",
                  "battlesWon|int|12|integer",
                  "goldStash|double|1234.75|real",
                  "isMusicMuted|bool|1|integer",
                  "savedDateTime|datetime|2026-12-23T10:00:00.000Z|text",
                  "totalPlayTime|float|2.5|real",
              }));
    EXPECT_EQ(raw.Rows("PRAGMA application_id"), std::vector<std::string>{"1413567051"});
    EXPECT_EQ(raw.Rows("PRAGMA user_version"), std::vector<std::string>{"2"});
    // The journal mode is recorded in the file itself, so even a copy with no log beside it
    // reports wal.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// SQLite calls this as each traced statement starts to run, so the count covers BEGIN and COMMIT
// as well as the writes.
int CountStatement(unsigned, void* context, void*, void*) {
    ++*static_cast<int*>(context);
    return 0;
}

int CountCommit(void* context) {
    ++*static_cast<int*>(context);
    // A commit hook that answers anything but zero turns the commit into a rollback, so the
    // counter must return 0 to leave the store's behaviour alone.
    return 0;
}

TEST_F(SqliteSaveStoreTest, FlushRunsSqlOnlyForChangedKeysAndCommitsThemOnce) {
    const std::unique_ptr<SqliteSaveStore> store = OpenOk();
    // Commits the value 1 first, so that setting 1 again further down is a write that changes
    // nothing.
    store->SetInt("battlesWon", 1);
    store->Flush();

    int statements = 0;
    int commits = 0;
    // Both counters are attached after the first save, so neither the open nor that save shows up
    // in them.
    sqlite3_trace_v2(store->Connection(), SQLITE_TRACE_STMT, CountStatement, &statements);
    sqlite3_commit_hook(store->Connection(), CountCommit, &commits);

    store->Flush();
    // Setting the value a key already holds must not mark it as changed; otherwise the flush would
    // open a transaction and both counts would leave zero.
    store->SetInt("battlesWon", 1);  // the value it already holds
    store->Flush();
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(commits, 0);

    for (int i = 0; i < 60; ++i) store->SetInt("counter" + std::to_string(i), i);
    // The second round overwrites values that have not been saved yet. A key counts once however
    // often it changes before a flush: 60 counters and goldStash make 61 dirty keys and 61
    // upserts, not 121.
    for (int i = 0; i < 60; ++i) store->SetInt("counter" + std::to_string(i), i * 10);  // again, before the flush
    store->SetDouble("goldStash", 99.5);
    EXPECT_EQ(store->DirtyCount(), 61u);
    store->Flush();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(statements, 61 + 2);  // BEGIN, one upsert per key, COMMIT
    EXPECT_EQ(store->DirtyCount(), 0u);

    // Another connection sees the whole save once Flush returns.
    RawDatabase raw(SavePath(), SQLITE_OPEN_READONLY);
    // The second round stores i * 10 for i from 0 to 59, which adds up to 10 * 1770 = 17700. Had
    // the first round reached the file instead, the sum would be 1770.
    EXPECT_EQ(raw.Rows("SELECT count(*), sum(value) FROM save WHERE key LIKE 'counter%'"),
              std::vector<std::string>{"60|17700"});
    EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key = 'goldStash'"), std::vector<std::string>{"99.5"});
}

TEST_F(SqliteSaveStoreTest, WritingAndCommittingKeysItHoldsAllocatesNothing) {
    const std::unique_ptr<SqliteSaveStore> store = OpenOk();
    // Each round gives all five keys a value they did not have the round before, so each flush
    // really writes five rows. The step stays inside its range of 0 to 20, since round % 12 is at
    // most 11.
    const auto save = [&store](int round) {
        store->SetDateTime("savedDateTime", UtcTime{kNow.millis + round * 6000});
        store->SetDouble("goldStash", 10.0 * round);
        store->SetFloat("totalPlayTime", 6.0f * static_cast<float>(round));
        store->SetInt("battlesWon", round);
        store->SetEnum("activeTutorialStep", round % 12);
        store->Flush();
    };
    // The first round may allocate, for the new keys and whatever the first flush sets up. The
    // scope opens after it, so rounds 2 to 11 are measured with the keys in place.
    save(1);
    tarvokan::testing::AllocationScope scope;
    for (int round = 2; round < 12; ++round) save(round);
    EXPECT_EQ(scope.Allocations(), 0);
    EXPECT_FALSE(store->HasUnsavedChanges());
}

// A refused write leaves the key as it was: with its old value if it had one, absent if it had
// none. SetDouble and SetFloat also return false for a number that is not finite, while the other
// refusals are seen in the log and in what the getters answer.
TEST_F(SqliteSaveStoreTest, RefusesWritesThatWouldDamageTheFile) {
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        store->SetDouble("goldStash", 10.0);
        store->SetEnum("activeTutorialStep", 3);

        store->SetInt("goldStash", 5);                                               // a double key
        store->SetEnum("activeTutorialStep", 21);                                    // out of range
        EXPECT_FALSE(store->SetDouble("goldStash", std::nan("")));                   // not finite
        EXPECT_FALSE(store->SetFloat("totalPlayTime", std::numeric_limits<float>::infinity()));
        // The largest 64-bit count of milliseconds lies far past the year 9999, so it has no place
        // in the four-digit year that date-times are stored with.
        store->SetDateTime("savedDateTime", UtcTime{std::numeric_limits<std::int64_t>::max()});  // no text form
        // Write takes a whole SaveValue, whose integer field has 64 bits, so it can carry what an
        // int or bool key cannot hold: 2 to the power 40, and a bool of 7. The store has to check
        // the payload too, not just that the type matches the key.
        store->Write("battlesWon", SaveValue{SaveType::Int, std::int64_t{1} << 40, 0.0});
        store->Write("isMusicMuted", SaveValue{SaveType::Bool, 7, 0.0});

        EXPECT_EQ(store->GetDouble("goldStash", 0.0), 10.0);
        EXPECT_EQ(store->GetEnum("activeTutorialStep", 0), 3);
        EXPECT_FALSE(store->HasKey("totalPlayTime"));
        EXPECT_FALSE(store->HasKey("savedDateTime"));
        EXPECT_FALSE(store->HasKey("battlesWon"));
        EXPECT_FALSE(store->HasKey("isMusicMuted"));
    }
    EXPECT_TRUE(log_.Contains("save: key goldStash is a double key; refused a int write"));
    EXPECT_TRUE(log_.Contains("save: key goldStash refused a non-finite double"));
    EXPECT_TRUE(log_.Contains("save: key activeTutorialStep refused 21, outside 0 to 20"));
    EXPECT_TRUE(log_.Contains("save: key savedDateTime refused a date-time outside the years 0000-9999"));
    // Nothing refused reached the file, so it opens clean.
    SaveOpenResult reopened = OpenAt(SavePath());
    // A refused value that had slipped into the file would show here, since reading it back would
    // no longer give a plain Ok.
    EXPECT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.store->GetDouble("goldStash", 0.0), 10.0);
}

TEST_F(SqliteSaveStoreTest, UnknownKeysSurviveARewrite) {
    // Four rows the store has different trouble with: a key without a rule but of a known type, a
    // type it does not know, a bool of 7, and a double stored as a blob. The first can be read;
    // the others are kept unread. None has a rule, so none is a bad value to be reset.
    MakeSaveThenRun(SavePath(),
        "INSERT INTO save VALUES('fromANewerVersion', 'int', 5);"
        "INSERT INTO save VALUES('oddShape', 'vector3', '1,2,3');"
        "INSERT INTO save VALUES('oddBool', 'bool', 7);"
        "INSERT INTO save VALUES('blobby', 'double', x'00ff');");
    // battlesWon is left out because the test changes it on purpose; the other rows have to come
    // back exactly as they were.
    const std::string query = "SELECT key, type, value, typeof(value) FROM save WHERE key NOT IN ('battlesWon') ORDER BY key";
    // The temporary connection closes at the end of this statement, before the store opens the
    // save.
    const std::vector<std::string> before = RawDatabase(SavePath()).Rows(query);
    ASSERT_EQ(before.size(), 4u);
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        EXPECT_EQ(store->GetInt("fromANewerVersion", 0), 5);
        EXPECT_FALSE(store->HasKey("oddShape"));
        EXPECT_FALSE(store->HasKey("oddBool"));
        store->SetInt("battlesWon", 4);
        store->SetDouble("goldStash", 8.0);
    }
    EXPECT_TRUE(log_.Contains("kept unknown key oddShape unread (type 'vector3')"));
    RawDatabase raw(SavePath());
    // Sorted by key, the old rows are blobby, fromANewerVersion, oddBool and oddShape. The new
    // goldStash falls between the second and the third, so the list is before[0], before[1],
    // goldStash, before[2], before[3].
    EXPECT_EQ(raw.Rows(query), (std::vector<std::string>{before[0], before[1], "goldStash|double|8.0|real", before[2],
                                                          before[3]}));
    EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key = 'battlesWon'"), std::vector<std::string>{"4"});
}

// --- Older saves and the game's own keys ------------------------------------------------------------

bool HasSetAsideCopy(const fs::path& directory) {
    // Looks for copies of damaged saves alone. Those kept under .found- or .reset- do not count,
    // so a test that allows such a copy can still use this.
    for (const std::string& name : FileNames(directory)) {
        if (name.find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

TEST_F(SqliteSaveStoreTest, NewSaveReportsTheCurrentFormatVersion) {
    // The store is a temporary that is destroyed at the end of the statement, so the next line can
    // open the same save without finding it busy.
    EXPECT_EQ(OpenOk()->FormatVersionFound(), kSaveFormatVersion);
    EXPECT_EQ(OpenOk()->FormatVersionFound(), 2);  // and again once the file exists
}

// Built by a plain connection rather than by the store, which would mark the save with the current
// version. The rows match the test schema, and the tutorial step is 0, so a step of 12 in the file
// later can only come from the new session.
void MakeVersionOneSave(const fs::path& path) {
    // SQLite creates a missing file but not the folders above it.
    fs::create_directories(path.parent_path());
    // As the first release of the game left it.
    RawDatabase raw(path);
    raw.Execute(
        "PRAGMA application_id = 1413567051; PRAGMA user_version = 1;"
        "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
        "INSERT INTO save VALUES('battlesWon', 'int', 7), ('goldStash', 'double', 12.5),"
        " ('activeTutorialStep', 'enum', 0), ('savedDateTime', 'datetime', '2026-12-23T09:00:00.000Z')");
}

std::string StoredVersion(const fs::path& path) {
    // A connection of its own sees committed data and nothing else, so this is the version a start
    // would find if the game were killed at this moment. With no row, at(0) throws and the test
    // fails rather than reading past the end.
    RawDatabase raw(path, SQLITE_OPEN_READONLY);
    return raw.Rows("PRAGMA user_version").at(0);
}

// The version number must never run ahead of the values it describes. A save marked as version 2
// that still held version 1 values would not be brought up to date again, so the stamp has to
// travel in the same transaction as the migrated values. The steps below look at the stored
// version after each point where a kill could fall.
TEST_F(SqliteSaveStoreTest, VersionOneSaveKeepsItsVersionUntilTheMigratedValuesCommit) {
    MakeVersionOneSave(SavePath());
    {
        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_EQ(result.message, "");
        SqliteSaveStore& store = *result.store;
        EXPECT_EQ(store.FormatVersionFound(), 1);
        EXPECT_EQ(store.GetInt("battlesWon", 0), 7);
        EXPECT_EQ(store.GetDouble("goldStash", 0.0), 12.5);
        // kNow is 10:00:00.123, and taking off one hour and 123 ms gives the 09:00:00.000 in the
        // old file.
        EXPECT_EQ(store.GetDateTime("savedDateTime", UtcTime{}), UtcTime{kNow.millis - 3'600'123});
        // Open, and flushed before the game asks for the stamp: a kill here leaves the old version.
        store.Flush();
        EXPECT_EQ(StoredVersion(SavePath()), "1");

        // The commit that holds the migrated step cannot land: neither does the stamp.
        store.SetEnum("activeTutorialStep", 12);
        // This just asks for the stamp. The file keeps the old version until a flush commits, as
        // the two checks of StoredVersion further down show.
        store.StampCurrentFormat();
        {
            // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the store's
            // flush cannot get it and has to give up. ROLLBACK then lets go of the lock, and the
            // inner scope closes the connection.
            RawDatabase other(SavePath());
            other.Execute("BEGIN IMMEDIATE");
            store.Flush();
            other.Execute("ROLLBACK");
        }
        // Both the step and the request for the stamp must outlive the failed flush. The very next
        // Flush tries again and writes them, so being locked out this once does not hold the store
        // back.
        EXPECT_TRUE(store.FlushFailing());
        EXPECT_EQ(StoredVersion(SavePath()), "1");
        // It lands, and the stamp with it.
        store.Flush();
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(StoredVersion(SavePath()), "2");
        RawDatabase raw(SavePath(), SQLITE_OPEN_READONLY);
        EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key = 'activeTutorialStep'"), std::vector<std::string>{"12"});
    }
    EXPECT_FALSE(HasSetAsideCopy(SavePath().parent_path()));
    // Stamped, it is a current save from now on.
    EXPECT_EQ(OpenOk()->FormatVersionFound(), 2);
}

// The store never raises the version by itself, not even when it saves other changes and closes
// properly. The game has to ask, because it alone knows whether it has brought the values up to
// date.
TEST_F(SqliteSaveStoreTest, AVersionOneSaveClosedWithoutTheGamesStampStaysVersionOne) {
    MakeVersionOneSave(SavePath());
    {
        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        result.store->SetInt("battlesWon", 8);
        EXPECT_TRUE(result.store->Close());
    }
    EXPECT_EQ(StoredVersion(SavePath()), "1");
    // Nothing to bring up to date commits the stamp alone.
    SaveOpenResult again = OpenAt(SavePath());
    EXPECT_EQ(again.store->FormatVersionFound(), 1);
    // No key has changed in this session, so the flush has the stamp and nothing else to write. It
    // must not be skipped just because no key is dirty.
    again.store->StampCurrentFormat();
    again.store->Flush();
    EXPECT_EQ(StoredVersion(SavePath()), "2");
}

// The game's key table: the tutorial step may hold any 32-bit value, which the tutorial itself deals with.

TEST_F(SqliteSaveStoreTest, AnyTutorialStepOpensWithoutDamageAndReadsBack) {
    // One step past the tutorial's usual numbers, one below zero, and both ends of a 32-bit
    // integer. Unlike the test schema with its 0 to 20, the game's own schema has to take all
    // four.
    for (const std::int32_t step : {99, -5, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(step);
        // A folder for each step, so that the lock file and any copy set aside belong to that save
        // alone.
        const fs::path path = scratch_.Path() / ("step" + std::to_string(step)) / "save.db";
        fs::create_directories(path.parent_path());
        {
            // A log for the setup alone; the check at the end that nothing was refused reads log_.
            DebugLog log;
            SaveOpenResult made = SqliteSaveStore::Open(path, GameSaveSchema(), log, kNow);
            ASSERT_EQ(made.status, Status::Ok) << made.message;
        }
        // The row is put in by hand, so what is tested first is reading such a step, before the
        // store has had a chance to refuse writing it.
        RawDatabase(path).Execute("INSERT INTO save VALUES('activeTutorialStep', 'enum', " + std::to_string(step) +
                                  ")");
        SaveOpenResult opened = SqliteSaveStore::Open(path, GameSaveSchema(), log_, kNow);
        ASSERT_EQ(opened.status, Status::Ok) << opened.message;
        EXPECT_EQ(opened.store->GetEnum("activeTutorialStep", 0), step);
        // And the game may write such a step back.
        opened.store->SetEnum("activeTutorialStep", 0);
        // The step was moved to 0 just before, because writing the value a key already holds
        // changes nothing. This way the store has to accept the step as a new value.
        opened.store->SetEnum("activeTutorialStep", step);
        opened.store->Close();
        EXPECT_EQ(RawDatabase(path).Rows("SELECT value FROM save WHERE key = 'activeTutorialStep'"),
                  std::vector<std::string>{std::to_string(step)});
        EXPECT_FALSE(HasSetAsideCopy(path.parent_path()));
    }
    EXPECT_FALSE(log_.Contains("refused"));
}

// --- Damage ----------------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Builds the damaged save at the fixture's path.
    void (*make)(const fs::path& path);
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing case would be
// shown as the raw bytes of the struct. The other case types below have one for the same reason.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class SqliteSaveStoreDamageTest : public SqliteSaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

void MakeBigSave(const fs::path& path) {
    DebugLog log;
    const std::unique_ptr<SqliteSaveStore> store = SqliteSaveStore::Open(path, TestSaveSchema(), log, kNow).store;
    // 400 rows take up several pages, so that half a file or two spoiled pages really cut into the
    // table. The store is destroyed when the function returns, which writes the rows and folds the
    // log into the file that the caller then damages.
    for (int i = 0; i < 400; ++i) store->SetDouble("dinosaur" + std::to_string(i) + "currentXP", i * 1.5);
}

const DamageCase kDamageCases[] = {
    // A save of ours (its lock file lies beside it) that became text.
    {"TextFile",
     [](const fs::path& path) {
         // The statement changes nothing; the call is there to leave a finished save with its lock
         // file. That mark matters, since plain text with nothing beside it is refused as no save
         // of the game instead of being moved aside.
         MakeSaveThenRun(path, "SELECT 1");
         WriteFile(path, "gold=100\nfossils=3\n");
     },
     "file is not a database"},
    {"Truncated",
     [](const fs::path& path) {
         MakeBigSave(path);
         // The first page survives, so the file still starts like a database, but its header
         // promises more pages than are left.
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     "malformed"},
    {"Garbled",
     [](const fs::path& path) {
         MakeBigSave(path);
         std::string bytes = ReadFile(path);
         // With pages of 4096 bytes this spoils every seventh byte of the second and third page,
         // from 4112 up to 12288. The first page stays whole, so the file opens and its tables can
         // be listed; it takes the integrity check to notice the damage.
         for (std::size_t i = 4096 + 16; i < 4096 * 3; i += 7) bytes[i] = static_cast<char>(0xA5);
         WriteFile(path, bytes);
     },
     "integrity check: On tree page"},
    {"ForeignApplicationId", [](const fs::path& path) { MakeSaveThenRun(path, "PRAGMA application_id = 305419896"); },
     "application id 305419896 belongs to another program"},
    {"OtherColumns",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "DROP TABLE save; CREATE TABLE save(key TEXT PRIMARY KEY, value NOT NULL)");
     },
     "the save table's columns are not key, type, value (column 2 is 'value')"},
    {"AnotherProgramsDatabase",
     [](const fs::path& path) {
         // No store has opened this path, so there is no lock file beside it. A readable database
         // without a save table is still moved aside, unlike plain text in the same place.
         RawDatabase raw(path);
         raw.Execute("CREATE TABLE recipes(name TEXT); INSERT INTO recipes VALUES('soup')");
     },
     "it has no save table"},
    {"UnsupportedFileFormat",
     [](const fs::path& path) {
         // A schema format number SQLite does not know: every statement fails with "unsupported file format".
         MakeSaveThenRun(path, "SELECT 1");
         std::string bytes = ReadFile(path);
         // SQLite keeps this number as four bytes at offset 44 with the highest first, so byte 47
         // is the lowest one and writing 9 there makes the whole number 9.
         bytes[44 + 3] = 9;
         WriteFile(path, bytes);
     },
     "unsupported file format"},
    {"UnknownWriteVersion",
     [](const fs::path& path) {
         // SQLite would open it read-only, and every start would fail at its first write.
         MakeSaveThenRun(path, "SELECT 1");
         std::string bytes = ReadFile(path);
         // Byte 18 is the version needed to write the file and byte 19 the one needed to read it.
         // WAL mode sets both to 2, so changing just the first gives the "9 and 2" in the message.
         bytes[18] = 9;
         WriteFile(path, bytes);
     },
     "file format versions 9 and 2"},
    {"EmptyFileBesideALeftoverLog",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "SELECT 1");
         {
             RawDatabase raw(path);
             // A closing connection would normally fold the log into the file and delete it. With
             // this setting the row stays in save.db-wal, so cutting save.db to nothing leaves an
             // empty file whose data lies beside it. Taken for a new save, it would lose that
             // data.
             sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             raw.Execute("INSERT INTO save VALUES('goldStash', 'double', 5.0)");
         }
         fs::resize_file(path, 0);
     },
     "an empty file beside a leftover journal or write-ahead log"},
};

// Size and hash of the save and of each sidecar that holds data (the -shm index is rebuilt on every
// open, and an empty log holds nothing).
std::map<std::string, std::string> DataFiles(const fs::path& base) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path path = base.string() + suffix;
        if (!fs::exists(path)) continue;
        const std::string bytes = ReadFile(path);
        // An empty save.db is still listed, because the suffix "" is the save itself: the case
        // with the empty file needs it there to compare. Just the sidecars are passed over when
        // empty.
        if (bytes.empty() && suffix[0] != '\0') continue;
        // The hash stands in for the bytes so that a failed comparison prints a short line. It is
        // compared with others from the same run and never stored.
        files[suffix] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Recovery has to be free of loss: the damaged file and the sidecars that hold data are moved
// under one stamped name with their bytes unchanged, and the message says where and why in a
// single line. The new save must then work by itself, with none of the old values in it.
TEST_P(SqliteSaveStoreDamageTest, MovesTheFileAsideIntactAndStartsAFreshSave) {
    const DamageCase& damage = GetParam();
    fs::create_directories(SavePath().parent_path());
    damage.make(SavePath());
    // Noted before the open, which moves these files away.
    const std::map<std::string, std::string> original = DataFiles(SavePath());
    ASSERT_TRUE(original.count("") == 1);

    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
    // The suffix goes after the whole name, so save.db-wal ends up as the copy's own -wal. SQLite
    // pairs a database with its log by name, so the copy can still be opened together with it.
    const fs::path aside = SavePath().string() + ".damaged-" + kNowStamp;
    EXPECT_NE(result.message.find(aside.string()), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(damage.reason), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_TRUE(log_.Contains(result.message));
    EXPECT_EQ(DataFiles(aside), original);

    // The fresh save is empty and works through a close and a reopen.
    ASSERT_NE(result.store, nullptr);
    EXPECT_FALSE(result.store->HasKey("battlesWon"));
    EXPECT_FALSE(result.store->HasKey("goldStash"));
    result.store->SetInt("battlesWon", 9);
    // Destroying the store writes the value and releases the save; OpenOk could not take it
    // otherwise.
    result.store.reset();
    EXPECT_EQ(OpenOk()->GetInt("battlesWon", 0), 9);
    // The second start finds a good save, so it has no reason to touch the copy again.
    EXPECT_EQ(DataFiles(aside), original);
}

// Names a test after its case, such as Truncated, instead of by its number. GoogleTest wants these
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SqliteSaveStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqliteSaveStoreTest, DamageWithTheSameStampNeverReplacesAnEarlierCopy) {
    fs::create_directories(SavePath().parent_path());
    const std::string aside = SavePath().string() + ".damaged-" + kNowStamp;
    const std::vector<std::string> contents = {"first damaged save", "second damaged save", "third damaged save"};
    // Creates the save and its lock file, then closes at once. The lock file stays and marks the
    // path as the game's, so the text written over the save counts as damage.
    OpenOk();  // a save of ours, each time damaged anew
    for (const std::string& content : contents) {
        // The store from the round before is gone by now, since result lives inside the loop. What
        // is overwritten here is the fresh save that the last recovery made.
        WriteFile(SavePath(), content);
        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
    }
    // All three opens use the same time, so they want the same name. The first copy gets it and
    // the next two get -1 and -2; a plain rename would have replaced the earlier copy without a
    // word.
    EXPECT_EQ(ReadFile(aside), contents[0]);
    EXPECT_EQ(ReadFile(aside + "-1"), contents[1]);
    EXPECT_EQ(ReadFile(aside + "-2"), contents[2]);
}

// --- Bad values: one key costs only itself -----------------------------------------------------------

// Every file that exists beside `base` under the sidecar names, with its size and hash (empty files
// and the -shm index too: a copy as found must hold exactly what was there).
std::map<std::string, std::string> FilesAsFound(const fs::path& base) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path path = base.string() + suffix;
        if (!fs::exists(path)) continue;
        const std::string bytes = ReadFile(path);
        files[suffix] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// The names in `directory` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& directory, const std::string& prefix) {
    std::vector<std::string> names;
    for (const std::string& name : FileNames(directory)) {
        // rfind with position 0 can match at the very start and nowhere else, so this tests for
        // the prefix without searching the rest of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// A save of the game's keys with a few good values, closed.
void MakeGameSave(const fs::path& path) {
    DebugLog log;
    SaveOpenResult made = SqliteSaveStore::Open(path, GameSaveSchema(), log, kNow);
    ASSERT_EQ(made.status, SaveOpenResult::Status::Ok) << made.message;
    SqliteSaveStore& store = *made.store;
    EXPECT_TRUE(store.SetDouble("goldStash", 50.5));
    store.SetInt("IncomegymLevel", 3);
    store.SetInt("battlesWon", 2);
    store.SetBool("isMusicMuted", true);
    store.SetEnum("activeTutorialStep", 12);
    store.SetDateTime("savedDateTime", UtcTime{kNow.millis - 3'600'000});
    // Closed by hand rather than by the destructor, so that a save that could not be written shows
    // up here and not in the test that uses it.
    EXPECT_TRUE(made.store->Close());
}

// One row to put into a good save by hand, and whether the game can use it. key, type and value
// are pasted into an SQL statement, so value is written as SQL: 'NaN' in quotes is text, while
// 9e999 overflows to infinity.
struct StoredValueCase {
    const char* name;
    const char* key;
    const char* type;
    // The value column as SQL.
    const char* value;
    // Whether the game cannot use it: it must read as its default, the rest kept.
    bool bad;
    // For a bad value: what the line says about it.
    const char* reason;
};

void PrintTo(const StoredValueCase& value, std::ostream* out) { *out << value.name; }

class SqliteSaveStoreValueTest : public SqliteSaveStoreTest, public ::testing::WithParamInterface<StoredValueCase> {};

// One per type and per edge of each kind of range in the game's key table, with the value just
// inside beside the one just outside.
const StoredValueCase kStoredValueCases[] = {
    {"GoldAtItsBound", "goldStash", "double", "1e300", false, ""},
    {"GoldPastItsBound", "goldStash", "double", "1.0000001e300", true, "outside 0 to 1e+300"},
    {"GoldZero", "goldStash", "double", "0.0", false, ""},
    {"GoldNegative", "goldStash", "double", "-0.5", true, "holds -0.5, outside 0 to 1e+300"},
    {"GoldAsAnInteger", "goldStash", "double", "7", false, ""},
    {"GoldStoredAsInt", "goldStash", "int", "5", true, "has type 'int', not 'double'"},
    {"GoldOfAnUnknownType", "goldStash", "money", "5", true, "has type 'money', not 'double'"},
    {"GoldAsNaNText", "goldStash", "double", "'NaN'", true, "is not stored as a number"},
    {"GoldInfinite", "goldStash", "double", "9e999", true, "holds a double that is not finite"},
    {"FossilsNegative", "fossilStash", "double", "-1.0", true, "outside 0 to 1e+300"},
    {"GymLevelAtItsBound", "IncomegymLevel", "int", "4000", false, ""},
    {"GymLevelPastItsBound", "IncomegymLevel", "int", "4001", true, "holds 4001, outside 0 to 4000"},
    {"GymLevelNegative", "IncomegymLevel", "int", "-1", true, "holds -1, outside 0 to 4000"},
    {"GymLevelAtTheTopOfAnInt", "HealthgymLevel", "int", "2147483647", true, "outside 0 to 4000"},
    {"LevelAtTheLastLevelOfTheMostPrestiges", "TRexcurrentLevel", "int", "100009", false, ""},
    {"LevelPastIt", "TRexcurrentLevel", "int", "100010", true, "holds 100010, outside 0 to 100009"},
    {"PrestigesAtTheirBound", "TRexnumPrestiges", "int", "10000", false, ""},
    {"PrestigesPastTheirBound", "TRexnumPrestiges", "int", "10001", true, "outside 0 to 10000"},
    {"BattlesAtTheirBound", "battlesWon", "int", "1000000000", false, ""},
    {"BattlesPastTheirBound", "battlesWon", "int", "1000000001", true, "outside 0 to 1000000000"},
    {"BattlesNegative", "battlesWon", "int", "-1", true, "holds -1"},
    {"BattlesBeyond32Bits", "battlesWon", "int", "4294967296", true, "holds a number outside 32 bits"},
    {"BattlesAsAFraction", "battlesWon", "int", "2.5", true, "is not stored as an integer"},
    {"PotionsNegative", "numHealthPotions", "int", "-3", true, "holds -3"},
    {"ExperienceFarBeyondTheNextLevel", "TRexcurrentXP", "double", "1e250", false, ""},
    {"ExperienceNegative", "TRexcurrentXP", "double", "-1.0", true, "holds -1"},
    {"MissingHealthNegative", "TRexmissingHealth", "double", "-0.25", true, "holds -0.25"},
    {"PlayTimeZero", "totalPlayTime", "float", "0.0", false, ""},
    {"PlayTimeNegative", "totalPlayTime", "float", "-1.0", true, "holds -1"},
    {"PlayTimeBeyondAFloat", "totalPlayTime", "float", "1e39", true, "holds a float that is not finite"},
    {"BoolSeven", "isMusicMuted", "bool", "7", true, "holds a bool that is neither 0 nor 1"},
    {"BoolAsText", "TriceratopsisUnlocked", "bool", "'yes'", true, "is not stored as an integer"},
    {"TutorialStepAtTheBottomOfAnInt", "activeTutorialStep", "enum", "-2147483648", false, ""},
    {"TutorialStepAsText", "activeTutorialStep", "enum", "'three'", true, "is not stored as an integer"},
    {"SavedAYearAhead", "savedDateTime", "datetime", "'2027-12-23T10:00:00.000Z'", false, ""},
    {"SavedMoreThanAYearAhead", "savedDateTime", "datetime", "'2027-12-25T10:00:00.000Z'", true,
     "2027-12-25T10:00:00.000Z, more than 366 days past the clock"},
    {"SavedOnNoSuchDay", "savedDateTime", "datetime", "'2026-02-30T10:00:00.000Z'", true,
     "holds a date-time that does not read"},
};

// Damage to a single value must not cost the player the whole save. The store drops the bad key,
// keeps every other one, copies the file as it was to a .reset- name and reports Mended. A value
// the game can use must open as plain Ok, with no message and no copy.
TEST_P(SqliteSaveStoreValueTest, ABadValueReadsAsItsDefaultAndTheRestIsKept) {
    const StoredValueCase& value = GetParam();
    MakeGameSave(SavePath());
    // REPLACE swaps the row if the good save already has the key and adds it otherwise. The
    // temporary connection closes at the end of the statement, so the file is settled before it is
    // noted below.
    RawDatabase(SavePath())
        .Execute(std::string("INSERT OR REPLACE INTO save VALUES('") + value.key + "', '" + value.type + "', " +
                 value.value + ")");
    const std::map<std::string, std::string> original = FilesAsFound(SavePath());
    // The copy is expected under the time of the open, in the same form as the names of damaged
    // saves.
    const std::string keptAt = SavePath().string() + ".reset-" + kNowStamp;

    SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    ASSERT_NE(result.store, nullptr) << result.message;
    const SqliteSaveStore& store = *result.store;
    if (!value.bad) {
        EXPECT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_EQ(result.message, "");
        EXPECT_TRUE(store.HasKey(value.key));
        EXPECT_TRUE(NamesStartingWith(SavePath().parent_path(), "save.db.reset-").empty());
        return;
    }
    EXPECT_EQ(result.status, Status::Mended) << result.message;
    // The key is gone rather than set to a default, so whoever reads it gets the fallback that
    // belongs to that read.
    EXPECT_FALSE(store.HasKey(value.key));
    // One line naming the key, why, and where the file as it was is kept.
    EXPECT_NE(result.message.find(std::string(value.key) + " ("), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(value.reason), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("reset 1 value in "), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(keptAt), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_TRUE(log_.Contains(result.message));
    // Compares the sidecars too, empty or not, so the copy has to be taken before the mend writes
    // its first change.
    EXPECT_EQ(FilesAsFound(keptAt), original);
    // Every other key is as it was.
    const std::string key = value.key;
    // The case may have spoiled this very key, and then its old value is rightly gone. The same
    // goes for the checks that follow.
    if (key != "goldStash") {
        EXPECT_EQ(store.GetDouble("goldStash", 0.0), 50.5);
    }
    if (key != "battlesWon") {
        EXPECT_EQ(store.GetInt("battlesWon", 0), 2);
    }
    if (key != "isMusicMuted") {
        EXPECT_TRUE(store.GetBool("isMusicMuted", false));
    }
    if (key != "activeTutorialStep") {
        EXPECT_EQ(store.GetEnum("activeTutorialStep", 0), 12);
    }
    if (key != "savedDateTime") {
        EXPECT_EQ(store.GetDateTime("savedDateTime", UtcTime{}).millis, kNow.millis - 3'600'000);
    }
    // This key is checked either way: 3 from the good save, or the fallback 0 when it was the one
    // reset.
    EXPECT_EQ(store.GetInt("IncomegymLevel", 0), key == "IncomegymLevel" ? 0 : 3);
    // Closes the save so that the plain connection and the second start below see what was really
    // written.
    result.store.reset();

    // The mend is written back: the next start finds nothing to reset and copies nothing more.
    EXPECT_EQ(RawDatabase(SavePath()).Rows("SELECT count(*) FROM save WHERE key = '" + key + "'"),
              std::vector<std::string>{"0"});
    SaveOpenResult again = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    EXPECT_EQ(again.status, Status::Ok) << again.message;
    EXPECT_EQ(again.message, "");
    // Still the one copy from the first start. If the mend had stayed in memory alone, each start
    // would find the bad value again and leave another copy.
    EXPECT_EQ(NamesStartingWith(SavePath().parent_path(), "save.db.reset-").size(), 1u);
    EXPECT_EQ(FilesAsFound(keptAt), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSaveStoreValueTest, ::testing::ValuesIn(kStoredValueCases),
                         [](const ::testing::TestParamInfo<StoredValueCase>& info) { return info.param.name; });

TEST_F(SqliteSaveStoreTest, SeveralBadValuesAreNamedOnOneLine) {
    MakeGameSave(SavePath());
    // Two different faults: a number below its range, and a type that does not belong to the key.
    // The gold itself is still a fine 50.5, but its type column no longer agrees with the game's
    // table.
    RawDatabase(SavePath())
        .Execute(
            "UPDATE save SET value = -5 WHERE key = 'IncomegymLevel';"
            "UPDATE save SET type = 'int' WHERE key = 'goldStash'");
    const SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    ASSERT_EQ(result.status, Status::Mended) << result.message;
    // The plural differs from the "reset 1 value in" of a single bad key, and both keys share one
    // message and one line.
    EXPECT_NE(result.message.find("reset 2 values"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("IncomegymLevel (holds -5"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("goldStash (has type 'int'"), std::string::npos) << result.message;
    EXPECT_EQ(result.store->GetInt("battlesWon", 0), 2);
}

TEST_F(SqliteSaveStoreTest, RefusesWritesOutsideTheGamesRanges) {
    MakeGameSave(SavePath());
    {
        SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        SqliteSaveStore& store = *result.store;
        // The return value tells whether the number was finite and nothing more, so a caller
        // cannot take true to mean that the value was stored.
        EXPECT_TRUE(store.SetDouble("goldStash", -1.0));  // finite, so the front door lets it through...
        store.SetInt("IncomegymLevel", 4001);
        store.SetInt("battlesWon", -1);
        store.SetInt("TRexcurrentLevel", std::numeric_limits<std::int32_t>::max());
        store.SetFloat("totalPlayTime", -2.0f);
        // ...and the store refuses what the game could not compute with: the old values stay.
        EXPECT_EQ(store.GetDouble("goldStash", 0.0), 50.5);
        EXPECT_EQ(store.GetInt("IncomegymLevel", 0), 3);
        EXPECT_EQ(store.GetInt("battlesWon", 0), 2);
        EXPECT_FALSE(store.HasKey("TRexcurrentLevel"));
        EXPECT_FALSE(store.HasKey("totalPlayTime"));
        // The edges themselves are writable.
        store.SetInt("IncomegymLevel", 4000);
        store.SetInt("TRexcurrentLevel", 100009);
        EXPECT_TRUE(store.SetDouble("goldStash", 1e300));
        // A saved time a year ahead is the game's own clock: only a save found so at open is reset.
        store.SetDateTime("savedDateTime", UtcTime{kNow.millis + 400LL * 86'400'000});
        EXPECT_EQ(store.GetDateTime("savedDateTime", UtcTime{}).millis, kNow.millis + 400LL * 86'400'000);
        // The keys changed by accepted writes are IncomegymLevel, TRexcurrentLevel, goldStash and
        // savedDateTime. The five refused writes have left nothing waiting to be saved.
        EXPECT_EQ(store.DirtyCount(), 4u);
        EXPECT_TRUE(store.Close());
    }
    EXPECT_TRUE(log_.Contains("save: key goldStash refused -1, outside 0 to 1e+300"));
    EXPECT_TRUE(log_.Contains("save: key IncomegymLevel refused 4001, outside 0 to 4000"));
    EXPECT_TRUE(log_.Contains("save: key TRexcurrentLevel refused 2147483647, outside 0 to 100009"));
    RawDatabase raw(SavePath(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key IN ('IncomegymLevel', 'TRexcurrentLevel') ORDER BY key"),
              (std::vector<std::string>{"4000", "100009"}));
}

TEST_F(SqliteSaveStoreTest, ASaveFromANewerGameIsRefusedAndLeftAsItIs) {
    // One above the version this game writes. The rest of the file is a good save, so the version
    // number alone decides.
    MakeSaveThenRun(SavePath(), "PRAGMA user_version = 3");
    const std::set<std::string> namesBefore = FileNames(SavePath().parent_path());
    const std::string bytesBefore = ReadFile(SavePath());

    const SaveOpenResult result = OpenAt(SavePath());
    EXPECT_EQ(result.status, Status::Newer);
    EXPECT_EQ(result.store, nullptr);
    EXPECT_NE(result.message.find("was written by a newer version of the game (format version 3; this one reads "
                                  "up to 2); left it as it is"),
              std::string::npos)
        << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    // No copy, no new sidecar and no changed byte: the newer game has to find its save just as it
    // left it. Moving it aside as damaged would lose the player's progress on going back to that
    // version.
    EXPECT_EQ(FileNames(SavePath().parent_path()), namesBefore);
    EXPECT_EQ(ReadFile(SavePath()), bytesBefore);
}

// --- A journal or log beside the save ----------------------------------------------------------------

// Runs `work` in a child process that ends without closing anything, as a kill would leave it.
void RunInDyingChild(const std::function<void()>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit follows directly, with no destructors of the parent's objects and no exit handlers
        // run in the child. Leaving by return would carry on with the rest of the test in two
        // processes.
        work();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Opens `path` in a dying child and runs `sql`; what it has written stays as it left it.
void RunAndDie(const fs::path& path, const std::string& sql) {
    // The connection is left open on purpose, since closing it would fold the log or roll the
    // transaction back. Without SQLITE_OPEN_CREATE a wrong path ends in exit code 1 instead of a
    // new empty database.
    RunInDyingChild([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ::_exit(1);
        }
    });
}

// A transaction too big for a tiny cache: SQLite writes the journal, then spills pages into the file
// before the commit that never comes.
constexpr const char* kSpilledTransaction =
    "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN;"
    "UPDATE save SET value = 1.0 WHERE key = 'goldStash';"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
    " INSERT INTO save SELECT 'filler' || i || hex(randomblob(60)), 'double', i FROM n;";

// Makes another database with `schema`, leaves a journal beside it, and moves that journal beside `path`.
void LeaveJournalOfAnotherDatabase(const fs::path& path, const std::string& schema) {
    // A rollback journal is tied to its database by nothing but its name, so renaming it is enough
    // to make SQLite take it for the save's own. The other database stays behind under its own
    // name.
    const fs::path other = path.parent_path() / "other.db";
    RawDatabase(other).Execute(schema);
    RunAndDie(other, kSpilledTransaction);
    // Makes sure the transaction really spilled and left a journal; without one the case would
    // test an ordinary open.
    ASSERT_TRUE(fs::exists(other.string() + "-journal"));
    fs::rename(other.string() + "-journal", path.string() + "-journal");
}

struct LeftoverCase {
    const char* name;
    // Leaves a journal or log beside the game save at `path`.
    void (*make)(const fs::path& path);
    // What Open has to report. The game's own leftovers are recovered as Ok, while a foreign
    // journal spoils the save and ends in RecoveredFromDamage, even though the gold is still there
    // afterwards.
    Status status;
    double gold;  // after the open
};

void PrintTo(const LeftoverCase& leftover, std::ostream* out) { *out << leftover.name; }

class SqliteSaveStoreLeftoverTest : public SqliteSaveStoreTest, public ::testing::WithParamInterface<LeftoverCase> {};

const LeftoverCase kLeftoverCases[] = {
    // The game killed after a commit: the commit is in the log only.
    {"OwnLogAfterACommit",
     [](const fs::path& path) { RunAndDie(path, "UPDATE save SET value = 77.0 WHERE key = 'goldStash'"); }, Status::Ok,
     77.0},
    // Killed inside a transaction that had already written pages into the file.
    {"OwnJournalOfAnUnfinishedTransaction", [](const fs::path& path) { RunAndDie(path, kSpilledTransaction); },
     Status::Ok, 50.5},
    // Another database's journal under the save's journal name: rolled in, it makes the file that
    // database (here one with a table of the same shape, so only its identity gives it away); the file
    // as it was found opens without it.
    {"AnotherDatabasesJournal",
     [](const fs::path& path) {
         // The other save holds 3.0 gold, so if its pages were taken over, the test would read 3.0
         // instead of the 50.5 of the real save.
         LeaveJournalOfAnotherDatabase(path,
                                       "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                                       "INSERT INTO save VALUES('goldStash', 'double', 3.0)");
     },
     Status::RecoveredFromDamage, 50.5},
    {"AnotherProgramsJournal",
     [](const fs::path& path) {
         LeaveJournalOfAnotherDatabase(path,
                                       "CREATE TABLE recipes(name TEXT, notes TEXT);"
                                       "CREATE TABLE save(key, type, value); INSERT INTO recipes VALUES('soup', '')");
     },
     Status::RecoveredFromDamage, 50.5},
};

// Opening the database is enough to make SQLite replay a log or roll back a journal, and neither
// can be undone. The copy therefore has to exist first; with a foreign journal it is also what the
// save is restored from. Both the save and the leftover must be in it, byte for byte.
TEST_P(SqliteSaveStoreLeftoverTest, TheFileAsFoundIsCopiedAsideBeforeSqliteRecoversIt) {
    const LeftoverCase& leftover = GetParam();
    MakeGameSave(SavePath());
    leftover.make(SavePath());
    const std::map<std::string, std::string> found = FilesAsFound(SavePath());
    // A case that left nothing beside the save would make the comparison with the copy
    // meaningless.
    ASSERT_TRUE(found.count("-wal") == 1 || found.count("-journal") == 1);
    const std::string foundAt = SavePath().string() + ".found-" + kNowStamp;

    SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    ASSERT_EQ(result.status, leftover.status) << result.message;
    EXPECT_EQ(FilesAsFound(foundAt), found);
    EXPECT_NE(result.message.find(foundAt), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    // 77.0 proves that a commit found in the log alone was taken in. 50.5 proves that an
    // unfinished transaction, or another database's pages, were not.
    EXPECT_EQ(result.store->GetDouble("goldStash", 0.0), leftover.gold);
    EXPECT_EQ(result.store->GetInt("battlesWon", 0), 2);
    EXPECT_FALSE(result.store->HasKey("filler1"));
    EXPECT_TRUE(result.store->Close());
    // With the log folded and gone, the next start has nothing to recover and so makes no second
    // copy.
    EXPECT_FALSE(fs::exists(SavePath().string() + "-wal"));
    EXPECT_FALSE(fs::exists(SavePath().string() + "-journal"));

    // Recovered, it is a plain save again.
    SaveOpenResult again = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    EXPECT_EQ(again.status, Status::Ok) << again.message;
    EXPECT_EQ(again.message, "");
    EXPECT_EQ(FilesAsFound(foundAt), found);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSaveStoreLeftoverTest, ::testing::ValuesIn(kLeftoverCases),
                         [](const ::testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

TEST_F(SqliteSaveStoreTest, ABadValueInALeftoverLogIsKeptOnceAsFound) {
    MakeGameSave(SavePath());
    // The update is committed but sits in the log, so the bad value comes to light only after
    // SQLite has taken the log in.
    RunAndDie(SavePath(), "UPDATE save SET value = 2 WHERE key = 'isMusicMuted'");
    const std::map<std::string, std::string> found = FilesAsFound(SavePath());
    const SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log_, kNow);
    ASSERT_EQ(result.status, Status::Mended) << result.message;
    EXPECT_FALSE(result.store->HasKey("isMusicMuted"));
    EXPECT_EQ(result.store->GetDouble("goldStash", 0.0), 50.5);
    const std::string foundAt = SavePath().string() + ".found-" + kNowStamp;
    EXPECT_NE(result.message.find("the file as it was is kept at " + foundAt), std::string::npos) << result.message;
    EXPECT_EQ(FilesAsFound(foundAt), found);
    // The open had two reasons to keep a copy, the leftover log and the bad value. The .found-
    // copy already holds the file from before both, so a .reset- copy would keep the same save
    // twice.
    EXPECT_TRUE(NamesStartingWith(SavePath().parent_path(), "save.db.reset-").empty());
}

TEST_F(SqliteSaveStoreTest, AJournalWithoutItsSaveIsMovedAsideBeforeANewSaveTakesTheName) {
    fs::create_directories(SavePath().parent_path());
    // The journal has to be a real one from another save, and at the save's own path there must be
    // no save.db, just the folder.
    MakeGameSave(scratch_.Path() / "elsewhere.db");
    RunAndDie(scratch_.Path() / "elsewhere.db", kSpilledTransaction);
    const std::string journal = ReadFile(scratch_.Path() / "elsewhere.db-journal");
    ASSERT_FALSE(journal.empty());
    // SQLite would treat this as the journal of whatever save.db appears next to it, and could
    // roll the old pages into the new save.
    fs::rename(scratch_.Path() / "elsewhere.db-journal", SavePath().string() + "-journal");

    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    const std::string movedTo = SavePath().string() + ".found-" + kNowStamp + "-journal";
    // The moved journal keeps its ending after the stamp, as a sidecar of a copy would, even
    // though there was no save to go with it.
    EXPECT_EQ(ReadFile(movedTo), journal);
    EXPECT_NE(result.message.find("moved it aside to"), std::string::npos) << result.message;
    EXPECT_FALSE(result.store->HasKey("goldStash"));
    result.store->SetInt("battlesWon", 1);
    EXPECT_TRUE(result.store->Close());
    EXPECT_EQ(OpenOk()->GetInt("battlesWon", 0), 1);
}

TEST_F(SqliteSaveStoreTest, AKillWhileCreatingASaveLeavesNoSaveOrAWholeOne) {
    // A child makes new saves one after another until it is killed; each trial kills it at another
    // moment. Every save.db left must open as it is, with its table.
    constexpr int kTrials = 24;
    for (int trial = 0; trial < kTrials; ++trial) {
        const fs::path root = scratch_.Path() / ("trial" + std::to_string(trial));
        fs::create_directories(root);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The loop has no end of its own, so the child stops in one of two ways: by the kill, or
        // with exit code 1 when a save could not be made. The parent tells them apart with
        // WIFSIGNALED.
        if (child == 0) {
            for (int i = 0;; ++i) {
                DebugLog log;
                SaveOpenResult made =
                    SqliteSaveStore::Open(root / std::to_string(i) / "save.db", TestSaveSchema(), log, kNow);
                if (made.store == nullptr) ::_exit(1);
                made.store->Close();
            }
        }
        // From 0.5 ms in the first trial to 500 + 900 * 23 = 21200 microseconds in the last, so
        // that the kills fall at different steps of making a save.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 900 * trial));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";
        for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
            const fs::path save = entry.path() / "save.db";
            // A folder without save.db is one of the two allowed outcomes: the kill came before
            // the save got its name.
            if (!fs::exists(save)) continue;
            SCOPED_TRACE(save.string());
            DebugLog log;
            const SaveOpenResult reopened = SqliteSaveStore::Open(save, TestSaveSchema(), log, kNow);
            EXPECT_EQ(reopened.status, Status::Ok) << reopened.message;
            // A half-made save would be moved aside as damaged and replaced by a new one, so this
            // and the Ok above together show that it was whole. A save.db.new left by the kill
            // must be gone after the reopen too.
            EXPECT_FALSE(HasSetAsideCopy(entry.path()));
            EXPECT_FALSE(fs::exists(entry.path() / "save.db.new"));
        }
    }
}

// --- Another name for the same file ------------------------------------------------------------------

TEST_F(SqliteSaveStoreTest, ACopyReachingTheSaveByAnotherNameIsBusy) {
    const std::unique_ptr<SqliteSaveStore> first = OpenOk();
    first->SetInt("battlesWon", 2);
    first->Flush();
    const fs::path other = scratch_.Path() / "other";
    fs::create_directories(other);
    fs::create_symlink(SavePath(), other / "symlinked.db");
    fs::create_hard_link(SavePath(), other / "hardlinked.db");
    // Noted while the first store is open, so its log and lock file are in the list. The refused
    // opens must add nothing here.
    const std::set<std::string> namesHere = FileNames(SavePath().parent_path());
    const std::set<std::string> namesThere = FileNames(other);

    for (const char* name : {"symlinked.db", "hardlinked.db"}) {
        SCOPED_TRACE(name);
        const SaveOpenResult second = OpenAt(other / name);
        EXPECT_EQ(second.status, Status::Busy) << second.message;
        EXPECT_EQ(second.store, nullptr);
        EXPECT_NE(second.message.find("in use by another copy of the game"), std::string::npos) << second.message;
        EXPECT_EQ(FileNames(SavePath().parent_path()), namesHere);
    }
    // The hard link's refusal leaves only the lock file of its own name.
    std::set<std::string> expectedThere = namesThere;
    expectedThere.insert("hardlinked.db.lock");
    EXPECT_EQ(FileNames(other), expectedThere);

    // Once the first copy has quit, the link leads to the same save.
    first->SetInt("battlesWon", 3);
    EXPECT_TRUE(first->Close());
    SaveOpenResult throughLink = OpenAt(other / "symlinked.db");
    ASSERT_EQ(throughLink.status, Status::Ok) << throughLink.message;
    EXPECT_EQ(throughLink.store->GetInt("battlesWon", 0), 3);
    // The store works under the real name of the file, not the link's. SQLite's log then lies
    // beside the save itself and is found by a start under either name.
    EXPECT_EQ(throughLink.store->Path(), fs::canonical(SavePath()));
}

TEST_F(SqliteSaveStoreTest, ASymlinkedLockFileIsNotFollowed) {
    fs::create_directories(SavePath().parent_path());
    const fs::path victim = scratch_.Path() / "victim.txt";
    const fs::path nowhere = scratch_.Path() / "nowhere.txt";
    WriteFile(victim, "keep me");
    // The lock file is given mode 0600 elsewhere in these tests, so a changed mode would betray
    // that the link had been followed, even with the text untouched.
    fs::permissions(victim, fs::perms(0644));
    // A link to an existing file and one that leads nowhere. Following the first could change that
    // file; following the second would create one where the link points.
    for (const fs::path& target : {victim, nowhere}) {
        SCOPED_TRACE(target.string());
        // Takes away the link from the round before; in the first round there is nothing to
        // remove, which is no error.
        fs::remove(SavePath().string() + ".lock");
        fs::create_symlink(target, SavePath().string() + ".lock");
        const SaveOpenResult result = OpenAt(SavePath());
        EXPECT_EQ(result.status, Status::Unwritable);
        EXPECT_NE(result.message.find("save.db.lock is a symbolic link"), std::string::npos) << result.message;
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms(0644));
    EXPECT_FALSE(fs::exists(nowhere));
}

// --- Copies kept aside over many crashes --------------------------------------------------------------

// A session that commits `rounds` times and is killed: the log as a kill leaves it.
void PlayAndDie(const fs::path& path, int rounds) {
    RunInDyingChild([&] {
        DebugLog log;
        SaveOpenResult opened = SqliteSaveStore::Open(path, GameSaveSchema(), log, kNow);
        // Exit code 1 makes the parent's check fail, so a session that never started cannot pass
        // for one that was killed.
        if (!opened.store) ::_exit(1);
        for (int round = 0; round < rounds; ++round) {
            // Forty rows with long keys, all given a new value each round, so that every flush
            // puts a good number of pages into the log.
            for (int i = 0; i < 40; ++i) opened.store->SetDouble("filler" + std::to_string(i) + std::string(60, 'x'), round);
            opened.store->SetDouble("goldStash", round);
            opened.store->Flush();
        }
        ::_exit(0);  // the store is never closed
    });
}

TEST_F(SqliteSaveStoreTest, AKillLeavesASmallLogAndTheRecoveryFoldsIt) {
    MakeGameSave(SavePath());
    // Hundreds of commits, so a log that just kept growing would be far above the limit checked
    // below. The last round is number 399, which is the gold expected after the recovery.
    PlayAndDie(SavePath(), 400);
    const fs::path log = SavePath().string() + "-wal";
    ASSERT_TRUE(fs::exists(log));
    // Cut back after each fold into the file: a few hundred kilobytes at most, not megabytes.
    EXPECT_LT(fs::file_size(log), 300u * 1024u);

    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_EQ(result.store->GetDouble("goldStash", -1.0), 399.0);
    // Kept as found, then folded in at once: a kill now leaves nothing of the old log to copy again.
    EXPECT_EQ(fs::file_size(log), 0u);
}

// Each crash adds a copy, so old ones have to go or the folder would grow without end. Three of
// the .found- copies are kept, counting the one just made. Copies under other names are the
// player's to delete, and a start that fails cleans up nothing.
TEST_F(SqliteSaveStoreTest, OnlyTheNewestCopiesFoundAfterCrashesAreKeptAndNoOtherCopyIsRemoved) {
    MakeGameSave(SavePath());
    const std::string base = SavePath().string();
    // Five older crashes' copies (one with a count after its time), and copies the player keeps.
    const std::vector<std::string> olderFound = {"20261201T100000.000Z", "20261202T100000.000Z",
                                                 "20261203T100000.000Z", "20261203T100000.000Z-1",
                                                 "20261204T100000.000Z"};
    // Each older crash left two files, the save and its log, which have to be kept or removed
    // together.
    for (const std::string& stamp : olderFound) {
        WriteFile(base + ".found-" + stamp, "save");
        WriteFile(base + ".found-" + stamp + "-wal", "log");
    }
    const std::vector<std::string> players = {base + ".damaged-20261101T100000.000Z",
                                              base + ".damaged-20261102T100000.000Z",
                                              base + ".reset-20261103T100000.000Z",
                                              base + ".before-import-20261104T100000.000Z"};
    for (const std::string& copy : players) WriteFile(copy, "kept by the player");

    // An open that does not succeed removes nothing.
    RawDatabase(SavePath()).Execute("PRAGMA user_version = 3");
    EXPECT_EQ(OpenAt(SavePath()).status, Status::Newer);
    // Five copies of two files each, all still there because the open was refused.
    EXPECT_EQ(NamesStartingWith(SavePath().parent_path(), "save.db.found-").size(), 10u);
    RawDatabase(SavePath()).Execute("PRAGMA user_version = 2");

    // A crash, and a start that recovers from it.
    RunAndDie(SavePath(), "UPDATE save SET value = 77.0 WHERE key = 'goldStash'");
    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    const std::string madeNow = "save.db.found-" + std::string(kNowStamp);
    // Six copies now exist and the newest three stay. The -1 after the same time counts as newer
    // than the plain name, so of the two from 3 December just the later one is kept. The copy made
    // now has three files, since a killed connection leaves its -shm as well.
    EXPECT_EQ(NamesStartingWith(SavePath().parent_path(), "save.db.found-"),
              (std::vector<std::string>{"save.db.found-20261203T100000.000Z-1", "save.db.found-20261203T100000.000Z-1-wal",
                                        "save.db.found-20261204T100000.000Z", "save.db.found-20261204T100000.000Z-wal",
                                        madeNow, madeNow + "-shm", madeNow + "-wal"}));
    for (const std::string& copy : players) EXPECT_EQ(ReadFile(copy), "kept by the player") << copy;
    EXPECT_TRUE(log_.Contains("removed 3 older copies kept as found"));
    EXPECT_TRUE(log_.Contains("4 copies of damaged, mended or replaced saves lie beside"));

    // The copy this open made is kept even when the clock says it is the oldest.
    result.store.reset();
    RunAndDie(SavePath(), "UPDATE save SET value = 78.0 WHERE key = 'goldStash'");
    // 100 days before kNow is 14 September 2026, which makes the new copy the oldest by name.
    // Sorting by the stamp alone would delete it at once, together with the one record of what
    // this start found.
    ASSERT_EQ(OpenAt(SavePath(), UtcTime{kNow.millis - 86'400'000LL * 100}).status, Status::Ok);
    EXPECT_EQ(NamesStartingWith(SavePath().parent_path(), "save.db.found-20260914").size(), 3u);
    // Three files of the new copy, three of the copy made at kNow and two from 4 December: 3 * 3 -
    // 1 = 8. The copy from 3 December has gone.
    EXPECT_EQ(NamesStartingWith(SavePath().parent_path(), "save.db.found-").size(), 3u * 3u - 1u);
}

TEST_F(SqliteSaveStoreTest, ACopyThatFindsNoRoomIsRemovedAndTheSaveLeftUntouched) {
    MakeGameSave(SavePath());
    PlayAndDie(SavePath(), 40);
    const std::set<std::string> before = FileNames(SavePath().parent_path());
    const std::map<std::string, std::string> found = FilesAsFound(SavePath());
    // The log must be larger than the limit set in the child, or its copy would fit and nothing
    // would fail.
    ASSERT_GT(fs::file_size(SavePath().string() + "-wal"), 64u * 1024u);
    // Room for the save's copy, not for its log's: as a nearly full disk would leave it.
    RunInDyingChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Ignoring SIGXFSZ turns a write past the limit into an ordinary error, where the default
        // would kill the process. The limit holds for the child alone, so the parent can open the
        // save normally afterwards.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        DebugLog log;
        const SaveOpenResult result = SqliteSaveStore::Open(SavePath(), GameSaveSchema(), log, kNow);
        // The expectations of the test do not reach out of the child, so the checks on the message
        // are gathered into one flag and passed on as the exit code.
        const bool said = result.message.find("no room") != std::string::npos &&
                          result.message.find("left them untouched") != std::string::npos &&
                          result.message.find('\n') == std::string::npos;
        ::_exit(result.status == Status::Unwritable && said ? 0 : 1);
    });
    // No half-written copy is left, and the log has not been folded. Going on without a copy would
    // have let SQLite change the one state that could still be looked at.
    EXPECT_EQ(FileNames(SavePath().parent_path()), before);
    EXPECT_EQ(FilesAsFound(SavePath()), found);
    // With room again the start goes on as after any crash.
    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_EQ(result.store->GetDouble("goldStash", -1.0), 39.0);
}

// --- Files that are not a save of ours, and saves with other names ----------------------------------------

TEST_F(SqliteSaveStoreTest, AFileThatWasNeverASaveIsLeftAsItIsWithNothingBesideIt) {
    struct Case {
        const char* name;
        const char* content;
        // What lies beside it, if anything: the marks that the game has kept a save here before.
        std::function<void(const fs::path& file)> beside;
        Status status;
    };
    const auto nothing = [](const fs::path&) {};
    const std::vector<Case> cases = {
        {"PlainText", "export PATH=$HOME/bin:$PATH\n", nothing, Status::NotASave},
        {"AnExportFile", "tarvokan-save 1\nformat 2\ngoldStash double 5\n", nothing, Status::NotASave},
        {"AnotherProgramsLock", "notes\n", [](const fs::path& f) { WriteFile(f.string() + ".lock", "pid 12"); },
         Status::RecoveredFromDamage},
        {"OurLockBeside", "scribbled\n", [](const fs::path& f) { WriteFile(f.string() + ".lock", ""); },
         Status::RecoveredFromDamage},
        {"OurAnalyticsBeside", "scribbled\n",
         [](const fs::path& f) {
             // The file name is not enough: this line has the fields the game's analytics write,
             // while the case with {"level":3} has the same name and is not taken as a mark.
             WriteFile(f.parent_path() / "analytics.jsonl", "{\"service\":\"design\",\"call\":\"initialize\"}\n");
         },
         Status::RecoveredFromDamage},
        {"SomeoneElsesJsonLines", "scribbled\n",
         [](const fs::path& f) { WriteFile(f.parent_path() / "analytics.jsonl", "{\"level\":3}\n"); },
         Status::NotASave},
        {"AnEmptyFile", "", nothing, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path directory = scratch_.Path() / c.name;
        const fs::path file = directory / "notes.txt";
        fs::create_directories(directory);
        WriteFile(file, c.content);
        c.beside(file);
        // Listed after beside has run, so the companion file belongs to the expected state and a
        // lock file left by the open would stand out.
        const std::set<std::string> before = FileNames(directory);
        const SaveOpenResult result = OpenAt(file);
        EXPECT_EQ(result.status, c.status) << result.message;
        // The remaining checks are about leaving the file alone, which applies to refused files
        // and not to those that were recovered or opened.
        if (c.status != Status::NotASave) continue;
        EXPECT_EQ(result.store, nullptr);
        EXPECT_NE(result.message.find(file.string() + " is not a save of the game"), std::string::npos)
            << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        EXPECT_EQ(ReadFile(file), c.content);
        EXPECT_EQ(FileNames(directory), before);
    }
}

TEST_F(SqliteSaveStoreTest, TheDefaultSavePathIsOursWhateverLiesBesideIt) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be good after setenv. Further
    // down the pointer itself is just compared with null, to tell an unset variable from an empty
    // one.
    const std::string restore = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", (scratch_.Path() / "data").c_str(), 1);
    // With XDG_DATA_HOME set to the scratch data folder, SavePath() is exactly the game's default
    // path. Neither a lock file nor analytics lie beside it, so the path alone has to mark the
    // file as ours.
    fs::create_directories(SavePath().parent_path());
    WriteFile(SavePath(), "scribbled over\n");
    const SaveOpenResult result = OpenAt(SavePath());
    if (previous != nullptr) {
        ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
    EXPECT_EQ(ReadFile(SavePath().string() + ".damaged-" + kNowStamp), "scribbled over\n");
}

// Two names lead to the same file when their inode numbers agree, which is how the next test tells
// whether the save was split off from its other name.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// With a second hard link, playing on would also change the file under its other name, such as a
// backup. The store therefore gives the save a file of its own. The exception is a second name in
// the form of the game's own copies: the save then stays as it is and no message mentions a link.
TEST_F(SqliteSaveStoreTest, ASaveWithOtherNamesBecomesItsOwnFileUnlessTheyAreOurCopies) {
    struct Case {
        const char* name;
        const char* other;  // the other name, from the save's folder
        bool separated;
    };
    for (const Case& c : {Case{"ABackupToolsLinkElsewhere", "../backup/save.db", true},
                          Case{"ASecondNameBesideIt", "hard.db", true},
                          Case{"AMoveAsideKilledBeforeItsUnlink", "save.db.damaged-20261201T100000.000Z", false}}) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The three cases share one save path, so each starts from an empty data folder. The
        // backup folder of the first case lies inside it and goes too.
        fs::remove_all(scratch_.Path() / "data", ignored);
        MakeGameSave(SavePath());
        const fs::path other = SavePath().parent_path() / c.other;
        fs::create_directories(other.parent_path());
        fs::create_hard_link(SavePath(), other);
        // Bytes and inode are taken before the open, which may replace the file behind the save's
        // name.
        const std::string otherBytes = ReadFile(other);
        const ino_t inode = InodeOf(SavePath());

        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_EQ(result.message.find("a hard link") != std::string::npos, c.separated) << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        EXPECT_EQ(InodeOf(SavePath()) != inode, c.separated);
        EXPECT_EQ(result.store->GetDouble("goldStash", -1.0), 50.5);
        result.store->SetDouble("goldStash", 60.0);
        EXPECT_TRUE(result.store->Close());
        // The other name keeps the file as it was; a copy of ours is the save itself, as before.
        if (c.separated) {
            // The other name still has the old bytes even after the gold was changed to 60 and
            // saved. Where the two were not separated, both names show the new state, so there is
            // nothing to compare.
            EXPECT_EQ(ReadFile(other), otherBytes);
        }
        EXPECT_EQ(OpenOk()->GetDouble("goldStash", -1.0), 60.0);
    }
}

// SQLite looks for the log under the name it opens, so hard.db alone would miss the last commit in
// save.db-wal. Carrying on in the shared file would then leave that log to be replayed later over
// newer pages. The test follows both names through this and expects each to end as a whole save.
TEST_F(SqliteSaveStoreTest, AStartByAnotherNameAfterAKillTakesTheLogAndLeavesNoStaleOneBehind) {
    MakeGameSave(SavePath());
    const fs::path hard = SavePath().parent_path() / "hard.db";
    fs::create_hard_link(SavePath(), hard);
    // Killed on save.db after a commit: the commit is in save.db-wal only.
    RunAndDie(SavePath(), "UPDATE save SET value = 77.0 WHERE key = 'goldStash'");

    // A start by the other name finds that log and goes on from it.
    {
        SaveOpenResult result = OpenAt(hard);
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_NE(result.message.find("with the log found beside " + SavePath().string()), std::string::npos)
            << result.message;
        // 77.0 is in save.db-wal and nowhere else, so reading it here shows that the log was taken
        // along to the other name.
        EXPECT_EQ(result.store->GetDouble("goldStash", -1.0), 77.0);
        result.store->SetDouble("goldStash", 88.0);
        EXPECT_TRUE(result.store->Close());
    }
    // save.db is the old file with its own log: whole, nothing replayed over pages newer than it.
    SaveOpenResult first = OpenAt(SavePath());
    ASSERT_EQ(first.status, Status::Ok) << first.message;
    // Still 77 and not 88: the start by the other name went on in a file of its own, and save.db
    // stayed what it was when the game was killed.
    EXPECT_EQ(first.store->GetDouble("goldStash", -1.0), 77.0);
    EXPECT_TRUE(first.store->Close());
    SaveOpenResult second = OpenAt(hard);
    ASSERT_EQ(second.status, Status::Ok) << second.message;
    EXPECT_EQ(second.message, "");
    EXPECT_EQ(second.store->GetDouble("goldStash", -1.0), 88.0);
    EXPECT_FALSE(HasSetAsideCopy(SavePath().parent_path()));
}

// --- When writes fail -----------------------------------------------------------------------------------

// Caps the file at the pages it has, as a full disk would.
void CapAtCurrentSize(SqliteSaveStore& store) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(store.Connection(), "PRAGMA page_count", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The limit equals the present number of pages, so existing pages can still be rewritten, but
    // a write that needs a new one fails with SQLite's "full" error. It belongs to this connection
    // and is not kept in the file, so a reopened save is free of it.
    const std::string pages = std::to_string(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    ASSERT_EQ(sqlite3_exec(store.Connection(), ("PRAGMA max_page_count = " + pages).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
}

void FillBeyondAPage(SqliteSaveStore& store, int from) {
    // 200 new rows with keys of more than 40 characters come to over 8000 bytes for the keys
    // alone, more than the pages of a small save have to spare.
    for (int i = from; i < from + 200; ++i) store.SetDouble("filler" + std::to_string(i) + std::string(40, 'x'), i);
}

// A failed flush must lose nothing: the changes stay in memory, the reason can be asked for, and
// later flushes try again after a pause. Once there is room, all of it lands in the file and the
// failure is cleared without anybody resetting it.
TEST_F(SqliteSaveStoreTest, AFullDiskKeepsTheChangesSaysWhyAndSavesOnceThereIsRoom) {
    const std::unique_ptr<SqliteSaveStore> store = OpenOk();
    store->SetInt("battlesWon", 1);
    store->Flush();
    CapAtCurrentSize(*store);
    EXPECT_EQ(store->SaveFailure(), "");

    FillBeyondAPage(*store, 0);
    store->SetInt("battlesWon", 2);
    store->Flush();
    EXPECT_TRUE(store->FlushFailing());
    EXPECT_EQ(store->SaveFailure(), "database or disk is full");
    EXPECT_TRUE(store->HasUnsavedChanges());
    // The 200 fillers and battlesWon. The transaction failed as a whole, so a key that had already
    // been written inside it still counts as unsaved.
    EXPECT_EQ(store->DirtyCount(), 201u);
    EXPECT_TRUE(log_.Contains("could not write"));
    EXPECT_TRUE(log_.Contains("database or disk is full; keeping 201 changes for the next save"));
    // This is SQLite's text for success. It would turn up if the reason were asked for after a
    // rollback that worked, since by then the error is no longer the connection's latest result.
    EXPECT_FALSE(log_.Contains("not an error"));

    // While the disk stays full, a frame's flush costs nothing for a while.
    int statements = 0;
    sqlite3_trace_v2(store->Connection(), SQLITE_TRACE_STMT, CountStatement, &statements);
    // About half a second at 60 frames a second. The store still has changes, so it is the pause
    // after the failure that keeps these calls from running any SQL.
    for (int frame = 0; frame < 30; ++frame) store->Flush();
    EXPECT_EQ(statements, 0);

    // Room again: within the back-off the changes land, and the failure is gone.
    ASSERT_EQ(sqlite3_exec(store->Connection(), "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr),
              SQLITE_OK);
    int frames = 0;
    // The cap of 1000 ends the loop even if the store never tries again, so the test fails instead
    // of hanging.
    while (store->HasUnsavedChanges() && frames < 1000) {
        store->Flush();
        ++frames;
    }
    // The pause is counted in calls to Flush here, with no waiting in between. Thirty calls were
    // used up above, and the next attempt has to come within 61 more.
    EXPECT_LE(frames, 61);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_FALSE(store->FlushFailing());
    EXPECT_EQ(store->SaveFailure(), "");
    EXPECT_TRUE(log_.Contains("works again"));
    EXPECT_TRUE(store->Close());
    const std::unique_ptr<SqliteSaveStore> reopened = OpenOk();
    EXPECT_EQ(reopened->GetInt("battlesWon", 0), 2);
    // The last filler, written while the disk was full, so its presence shows that the kept
    // changes were complete.
    EXPECT_EQ(reopened->GetDouble("filler199" + std::string(40, 'x'), 0.0), 199.0);
}

TEST_F(SqliteSaveStoreTest, ACloseThatCannotSaveEverythingSaysSo) {
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        store->SetInt("battlesWon", 1);
        store->Flush();
        CapAtCurrentSize(*store);
        // These 200 keys are the changes the log speaks of; battlesWon was already saved before
        // the limit was set.
        FillBeyondAPage(*store, 0);
        store->Flush();                // fails, and backs off
        EXPECT_FALSE(store->Close());  // tries once more, whatever the back-off, and fails again
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(store->SaveFailure(), "database or disk is full");
        // A second Close has no work left to try, yet it must not answer true, or a caller that
        // closes twice would believe the save was complete.
        EXPECT_FALSE(store->Close());  // and says the same again
    }
    EXPECT_TRUE(log_.Contains("200 changes could not be written to"));
    // What was committed before the disk filled up is untouched by the failed attempts, and the
    // save opens as a good one.
    EXPECT_EQ(OpenOk()->GetInt("battlesWon", 0), 1);
}

TEST_F(SqliteSaveStoreTest, ANewSaveClosesWholeWithoutItsLog) {
    // A save created and closed at once (a start that stops at a bad script) is folded into one file.
    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_TRUE(result.store->Close());
    EXPECT_FALSE(log_.Contains("could not fold"));
    // The lock file stays after a close. No -wal or -shm may be left, so save.db can be copied by
    // itself.
    EXPECT_EQ(FileNames(SavePath().parent_path()), (std::set<std::string>{"save.db", "save.db.lock"}));
}

// --- Where the save cannot live ----------------------------------------------------------------------

TEST_F(SqliteSaveStoreTest, UnwritableLocationsFailWithOneLine) {
    WriteFile(scratch_.Path() / "plainFile", "not a folder");
    // A folder that bears the name of the save file.
    fs::create_directories(scratch_.Path() / "folderNamedSave" / "save.db");
    const struct {
        fs::path path;
        const char* fragment;
    } kCases[] = {
        {scratch_.Path() / "plainFile" / "save.db", "cannot create the save folder"},
        {scratch_.Path() / "plainFile" / "tarvokan" / "save.db", "cannot create the save folder"},
        {scratch_.Path() / "folderNamedSave" / "save.db", "it is not a regular file"},
        {fs::path(), "neither XDG_DATA_HOME nor HOME is set"},
    };
    for (const auto& unwritable : kCases) {
        SCOPED_TRACE(unwritable.path.string());
        const SaveOpenResult result = OpenAt(unwritable.path);
        EXPECT_EQ(result.status, Status::Unwritable);
        EXPECT_EQ(result.store, nullptr);
        EXPECT_NE(result.message.find(unwritable.fragment), std::string::npos) << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
    }
    // The file that stands where a folder was needed has not been replaced to make room for one.
    EXPECT_EQ(ReadFile(scratch_.Path() / "plainFile"), "not a folder");
}

// Both opens happen in this one process, so the lock has to hold even there. Record locks taken
// with fcntl belong to the whole process and would let the second open through.
TEST_F(SqliteSaveStoreTest, SecondCopyOfTheGameIsBusyAndMovesNothing) {
    const std::unique_ptr<SqliteSaveStore> first = OpenOk();
    first->SetInt("battlesWon", 2);
    first->Flush();
    const std::set<std::string> namesBefore = FileNames(SavePath().parent_path());

    const SaveOpenResult second = OpenAt(SavePath());
    EXPECT_EQ(second.status, Status::Busy);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_NE(second.message.find("in use by another copy of the game"), std::string::npos) << second.message;
    EXPECT_EQ(FileNames(SavePath().parent_path()), namesBefore);

    // The refused open has not disturbed the first store: it can still write, close and hand the
    // save on.
    first->SetInt("battlesWon", 3);
    first->Close();
    SaveOpenResult third = OpenAt(SavePath());
    ASSERT_EQ(third.status, Status::Ok) << third.message;
    EXPECT_EQ(third.store->GetInt("battlesWon", 0), 3);
}

TEST_F(SqliteSaveStoreTest, ProgramHoldingTheDatabaseLockIsBusyAndMovesNothing) {
    OpenOk()->SetInt("battlesWon", 2);
    {
        // This program knows nothing of the game's lock file, so that one is free and the open
        // gets as far as SQLite's own lock. The message has to name another program here, not
        // another copy of the game.
        RawDatabase other(SavePath());
        // In WAL mode only exclusive locking mode keeps other connections out.
        other.Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        const std::set<std::string> namesBefore = FileNames(SavePath().parent_path());
        const std::string bytesBefore = ReadFile(SavePath());

        const SaveOpenResult result = OpenAt(SavePath());
        EXPECT_EQ(result.status, Status::Busy) << result.message;
        EXPECT_NE(result.message.find("in use by another program"), std::string::npos) << result.message;
        EXPECT_EQ(FileNames(SavePath().parent_path()), namesBefore);
        EXPECT_EQ(ReadFile(SavePath()), bytesBefore);
        // This ends the transaction, but in exclusive locking mode the lock stays until the
        // connection closes. That is why the next open comes after the end of the scope.
        other.Execute("ROLLBACK");
    }
    SaveOpenResult after = OpenAt(SavePath());
    ASSERT_EQ(after.status, Status::Ok) << after.message;
    EXPECT_EQ(after.store->GetInt("battlesWon", 0), 2);
}

TEST_F(SqliteSaveStoreTest, FolderAndFileArePrivateWhateverTheUmask) {
    // With a umask of 0 nothing is taken off the modes that files are created with, so private
    // modes can only come from the store itself. The old value is put back right after the open,
    // before an ASSERT could leave the test early and pass the open umask on to later ones.
    const mode_t previous = ::umask(0);
    const fs::path path = scratch_.Path() / "new" / "deeper" / "save.db";
    SaveOpenResult result = OpenAt(path);
    ::umask(previous);
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    const auto mode = [](const fs::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(scratch_.Path() / "new"), 0700u);
    // Both new folders are checked, since creating a chain of folders in one call could give the
    // private mode to the last one alone.
    EXPECT_EQ(mode(scratch_.Path() / "new" / "deeper"), 0700u);
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(mode(path.string() + ".lock"), 0600u);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    // A null value unsets the variable. The old value is copied before the change, because the
    // pointer from getenv may not outlive it, and nullopt remembers that the variable was not set
    // at all, which is different from an empty one.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Undone from the last to the first, so if a name was set twice, the value it had before
        // the scope is the one put back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// XDG_DATA_HOME counts when it is an absolute path; unset, empty or relative, it is passed over in
// favour of .local/share under HOME. An empty HOME is treated like an unset one, and with neither
// left the path is empty, which Open reports as a place it cannot write to.
TEST(DefaultSavePathTest, FollowsXdgDataHomeThenHome) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* expected;
    } kCases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/tarvokan/save.db"},
        {nullptr, "/home/player", "/home/player/.local/share/tarvokan/save.db"},
        {"", "/home/player", "/home/player/.local/share/tarvokan/save.db"},
        {"relative/data", "/home/player", "/home/player/.local/share/tarvokan/save.db"},
        {"/xdg/data", nullptr, "/xdg/data/tarvokan/save.db"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& entry : kCases) {
        // Created anew for each case, so the variables are back to their real values before the
        // next case begins and after the last one.
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", entry.dataHome);
        environment.Set("HOME", entry.home);
        EXPECT_EQ(DefaultSavePath().string(), entry.expected)
            << (entry.dataHome ? entry.dataHome : "(unset)") << " " << (entry.home ? entry.home : "(unset)");
    }
}

}  // namespace
}  // namespace tarvokan::engine
