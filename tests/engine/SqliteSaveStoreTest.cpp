#include "engine/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>

#include "core/SaveKeys.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::engine {
namespace {

namespace fs = std::filesystem;
using Status = SaveOpenResult::Status;

constexpr UtcTime kNow{1'798'020'000'123};  // 2026-12-23T10:00:00.123Z
constexpr const char* kNowStamp = "20261223T100000.123Z";

std::optional<SaveKeyRule> TestSchema(std::string_view key) {
    if (key == "isMusicMuted") return SaveKeyRule{SaveType::Bool};
    if (key == "battlesWon") return SaveKeyRule{SaveType::Int};
    if (key == "totalPlayTime") return SaveKeyRule{SaveType::Float};
    if (key == "goldStash") return SaveKeyRule{SaveType::Double};
    if (key == "savedDateTime") return SaveKeyRule{SaveType::DateTime};
    if (key == "activeTutorialStep") return SaveKeyRule{SaveType::Enum, 0, 20};
    return std::nullopt;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    explicit RawDatabase(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, flags, nullptr), SQLITE_OK);
    }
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
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += '|';
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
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
        const SaveOpenResult result = SqliteSaveStore::Open(path, TestSchema, log, kNow);
        ASSERT_EQ(result.status, SaveOpenResult::Status::Ok) << result.message;
        result.store->SetInt("battlesWon", 3);
    }
    RawDatabase raw(path);
    raw.Execute(sql);
}

class SqliteSaveStoreTest : public ::testing::Test {
protected:
    fs::path SavePath() const { return scratch_.Path() / "data" / "tarvokan" / "save.db"; }

    SaveOpenResult OpenAt(const fs::path& path, UtcTime now = kNow) {
        return SqliteSaveStore::Open(path, TestSchema, log_, now);
    }

    std::unique_ptr<SqliteSaveStore> OpenOk() {
        SaveOpenResult result = OpenAt(SavePath());
        EXPECT_EQ(result.status, Status::Ok) << result.message;
        return std::move(result.store);
    }

    test::ScratchDirectory scratch_;
    DebugLog log_;
};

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
    fs::copy_file(SavePath(), copy);
    RawDatabase raw(copy, SQLITE_OPEN_READONLY);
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
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

int CountStatement(unsigned, void* context, void*, void*) {
    ++*static_cast<int*>(context);
    return 0;
}

int CountCommit(void* context) {
    ++*static_cast<int*>(context);
    return 0;
}

TEST_F(SqliteSaveStoreTest, FlushRunsSqlOnlyForChangedKeysAndCommitsThemOnce) {
    const std::unique_ptr<SqliteSaveStore> store = OpenOk();
    store->SetInt("battlesWon", 1);
    store->Flush();

    int statements = 0;
    int commits = 0;
    sqlite3_trace_v2(store->Connection(), SQLITE_TRACE_STMT, CountStatement, &statements);
    sqlite3_commit_hook(store->Connection(), CountCommit, &commits);

    store->Flush();
    store->SetInt("battlesWon", 1);  // the value it already holds
    store->Flush();
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(commits, 0);

    for (int i = 0; i < 60; ++i) store->SetInt("counter" + std::to_string(i), i);
    for (int i = 0; i < 60; ++i) store->SetInt("counter" + std::to_string(i), i * 10);  // again, before the flush
    store->SetDouble("goldStash", 99.5);
    EXPECT_EQ(store->DirtyCount(), 61u);
    store->Flush();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(statements, 61 + 2);  // BEGIN, one upsert per key, COMMIT
    EXPECT_EQ(store->DirtyCount(), 0u);

    // Another connection sees the whole save once Flush returns.
    RawDatabase raw(SavePath(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.Rows("SELECT count(*), sum(value) FROM save WHERE key LIKE 'counter%'"),
              std::vector<std::string>{"60|17700"});
    EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key = 'goldStash'"), std::vector<std::string>{"99.5"});
}

TEST_F(SqliteSaveStoreTest, RefusesWritesThatWouldDamageTheFile) {
    {
        const std::unique_ptr<SqliteSaveStore> store = OpenOk();
        store->SetDouble("goldStash", 10.0);
        store->SetEnum("activeTutorialStep", 3);

        store->SetInt("goldStash", 5);                                               // a double key
        store->SetEnum("activeTutorialStep", 21);                                    // out of range
        EXPECT_FALSE(store->SetDouble("goldStash", std::nan("")));                   // not finite
        EXPECT_FALSE(store->SetFloat("totalPlayTime", std::numeric_limits<float>::infinity()));
        store->SetDateTime("savedDateTime", UtcTime{std::numeric_limits<std::int64_t>::max()});  // no text form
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
    EXPECT_TRUE(log_.Contains("save: key activeTutorialStep refused an enumeration value out of range"));
    EXPECT_TRUE(log_.Contains("save: key savedDateTime refused a date-time outside the years 0000-9999"));
    // Nothing refused reached the file, so it opens clean.
    SaveOpenResult reopened = OpenAt(SavePath());
    EXPECT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.store->GetDouble("goldStash", 0.0), 10.0);
}

TEST_F(SqliteSaveStoreTest, UnknownKeysSurviveARewrite) {
    MakeSaveThenRun(SavePath(),
        "INSERT INTO save VALUES('fromANewerVersion', 'int', 5);"
        "INSERT INTO save VALUES('oddShape', 'vector3', '1,2,3');"
        "INSERT INTO save VALUES('oddBool', 'bool', 7);"
        "INSERT INTO save VALUES('blobby', 'double', x'00ff');");
    const std::string query = "SELECT key, type, value, typeof(value) FROM save WHERE key NOT IN ('battlesWon') ORDER BY key";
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
    EXPECT_EQ(raw.Rows(query), (std::vector<std::string>{before[0], before[1], "goldStash|double|8.0|real", before[2],
                                                          before[3]}));
    EXPECT_EQ(raw.Rows("SELECT value FROM save WHERE key = 'battlesWon'"), std::vector<std::string>{"4"});
}

// --- Older saves and the game's own keys ------------------------------------------------------------

bool HasSetAsideCopy(const fs::path& directory) {
    for (const std::string& name : FileNames(directory)) {
        if (name.find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

TEST_F(SqliteSaveStoreTest, NewSaveReportsTheCurrentFormatVersion) {
    EXPECT_EQ(OpenOk()->FormatVersionFound(), kSaveFormatVersion);
    EXPECT_EQ(OpenOk()->FormatVersionFound(), 2);  // and again once the file exists
}

TEST_F(SqliteSaveStoreTest, VersionOneSaveOpensAsItWasAndIsStampedCurrent) {
    fs::create_directories(SavePath().parent_path());
    {
        // As the first release of the game left it.
        RawDatabase raw(SavePath());
        raw.Execute(
            "PRAGMA application_id = 1413567051; PRAGMA user_version = 1;"
            "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
            "INSERT INTO save VALUES('battlesWon', 'int', 7), ('goldStash', 'double', 12.5),"
            " ('activeTutorialStep', 'enum', 12), ('savedDateTime', 'datetime', '2026-12-23T09:00:00.000Z')");
    }
    {
        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_EQ(result.message, "");
        const SqliteSaveStore& store = *result.store;
        EXPECT_EQ(store.FormatVersionFound(), 1);
        EXPECT_EQ(store.GetInt("battlesWon", 0), 7);
        EXPECT_EQ(store.GetDouble("goldStash", 0.0), 12.5);
        EXPECT_EQ(store.GetEnum("activeTutorialStep", 0), 12);
        EXPECT_EQ(store.GetDateTime("savedDateTime", UtcTime{}), UtcTime{kNow.millis - 3'600'123});
    }
    EXPECT_FALSE(HasSetAsideCopy(SavePath().parent_path()));
    {
        RawDatabase raw(SavePath(), SQLITE_OPEN_READONLY);
        EXPECT_EQ(raw.Rows("PRAGMA user_version"), std::vector<std::string>{"2"});
        EXPECT_EQ(raw.Rows("PRAGMA application_id"), std::vector<std::string>{"1413567051"});
        EXPECT_EQ(raw.Rows("SELECT count(*) FROM save"), std::vector<std::string>{"4"});
    }
    // Stamped, it is a current save from now on.
    EXPECT_EQ(OpenOk()->FormatVersionFound(), 2);
}

// The game's key table: the tutorial step may hold any 32-bit value, which the tutorial itself deals with.
std::optional<SaveKeyRule> GameSchema(std::string_view key) {
    const SaveKeyInfo* info = FindSaveKey(key);
    if (info == nullptr) return std::nullopt;
    return SaveKeyRule{info->type, info->minEnum, info->maxEnum};
}

TEST_F(SqliteSaveStoreTest, AnyTutorialStepOpensWithoutDamageAndReadsBack) {
    for (const std::int32_t step : {99, -5, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(step);
        const fs::path path = scratch_.Path() / ("step" + std::to_string(step)) / "save.db";
        fs::create_directories(path.parent_path());
        {
            DebugLog log;
            SaveOpenResult made = SqliteSaveStore::Open(path, GameSchema, log, kNow);
            ASSERT_EQ(made.status, Status::Ok) << made.message;
        }
        RawDatabase(path).Execute("INSERT INTO save VALUES('activeTutorialStep', 'enum', " + std::to_string(step) +
                                  ")");
        SaveOpenResult opened = SqliteSaveStore::Open(path, GameSchema, log_, kNow);
        ASSERT_EQ(opened.status, Status::Ok) << opened.message;
        EXPECT_EQ(opened.store->GetEnum("activeTutorialStep", 0), step);
        // And the game may write such a step back.
        opened.store->SetEnum("activeTutorialStep", 0);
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

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class SqliteSaveStoreDamageTest : public SqliteSaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

void MakeBigSave(const fs::path& path) {
    DebugLog log;
    const std::unique_ptr<SqliteSaveStore> store = SqliteSaveStore::Open(path, TestSchema, log, kNow).store;
    for (int i = 0; i < 400; ++i) store->SetDouble("dinosaur" + std::to_string(i) + "currentXP", i * 1.5);
}

const DamageCase kDamageCases[] = {
    {"TextFile", [](const fs::path& path) { WriteBytes(path, "gold=100\nfossils=3\n"); },
     "file is not a database"},
    {"Truncated",
     [](const fs::path& path) {
         MakeBigSave(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     "malformed"},
    {"Garbled",
     [](const fs::path& path) {
         MakeBigSave(path);
         std::string bytes = ReadBytes(path);
         for (std::size_t i = 4096 + 16; i < 4096 * 3; i += 7) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(path, bytes);
     },
     "integrity check: On tree page"},
    {"KnownKeyWithWrongType",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "INSERT INTO save VALUES('goldStash', 'int', 5)");
     },
     "key goldStash has type 'int', not 'double'"},
    {"KnownKeyWithUnknownType",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "INSERT INTO save VALUES('goldStash', 'money', 5)");
     },
     "key goldStash has type 'money', not 'double'"},
    {"BoolSeven",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "INSERT INTO save VALUES('isMusicMuted', 'bool', 7)");
     },
     "key isMusicMuted holds a bool that is neither 0 nor 1"},
    {"DoubleAsNaNText",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "INSERT INTO save VALUES('goldStash', 'double', 'NaN')");
     },
     "key goldStash is not stored as a number"},
    {"DoubleInfinite",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "INSERT INTO save VALUES('goldStash', 'double', 9e999)");
     },
     "key goldStash holds a double that is not finite"},
    {"IntBeyond32Bits",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "UPDATE save SET value = 4294967296");
     },
     "key battlesWon holds a number outside 32 bits"},
    {"EnumOutOfRange",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "INSERT INTO save VALUES('activeTutorialStep', 'enum', 21)");
     },
     "key activeTutorialStep holds an enumeration value out of range"},
    {"DateTimeNoSuchDay",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "INSERT INTO save VALUES('savedDateTime', 'datetime', '2026-02-30T10:00:00.000Z')");
     },
     "key savedDateTime holds a date-time that does not read"},
    {"ForeignApplicationId",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "PRAGMA application_id = 305419896");
     },
     "application id 305419896 belongs to another program"},
    {"NewerVersion",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "PRAGMA user_version = 3");
     },
     "format version 3 is newer than this game's 2"},
    {"OtherColumns",
     [](const fs::path& path) {
         MakeSaveThenRun(path, 
             "DROP TABLE save; CREATE TABLE save(key TEXT PRIMARY KEY, value NOT NULL)");
     },
     "the save table's columns are not key, type, value (column 2 is 'value')"},
    {"AnotherProgramsDatabase",
     [](const fs::path& path) {
         RawDatabase raw(path);
         raw.Execute("CREATE TABLE recipes(name TEXT); INSERT INTO recipes VALUES('soup')");
     },
     "it has no save table"},
    {"BadRowStillInTheWriteAheadLog",
     [](const fs::path& path) {
         MakeSaveThenRun(path, "SELECT 1");
         RawDatabase raw(path);
         // Leave the change in save.db-wal, as a crash would.
         sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         raw.Execute("INSERT INTO save VALUES('isMusicMuted', 'bool', 2)");
     },
     "key isMusicMuted holds a bool that is neither 0 nor 1"},
};

// Size and hash of the save and of each sidecar that holds data (the -shm index is rebuilt on every
// open, and an empty log holds nothing).
std::map<std::string, std::string> DataFiles(const fs::path& base) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path path = base.string() + suffix;
        if (!fs::exists(path)) continue;
        const std::string bytes = ReadBytes(path);
        if (bytes.empty() && suffix[0] != '\0') continue;
        files[suffix] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

TEST_P(SqliteSaveStoreDamageTest, MovesTheFileAsideIntactAndStartsAFreshSave) {
    const DamageCase& damage = GetParam();
    fs::create_directories(SavePath().parent_path());
    damage.make(SavePath());
    const std::map<std::string, std::string> original = DataFiles(SavePath());
    ASSERT_TRUE(original.count("") == 1);

    SaveOpenResult result = OpenAt(SavePath());
    ASSERT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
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
    result.store.reset();
    EXPECT_EQ(OpenOk()->GetInt("battlesWon", 0), 9);
    EXPECT_EQ(DataFiles(aside), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSaveStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqliteSaveStoreTest, DamageWithTheSameStampNeverReplacesAnEarlierCopy) {
    fs::create_directories(SavePath().parent_path());
    const std::string aside = SavePath().string() + ".damaged-" + kNowStamp;
    const std::vector<std::string> contents = {"first damaged save", "second damaged save", "third damaged save"};
    for (const std::string& content : contents) {
        WriteBytes(SavePath(), content);
        SaveOpenResult result = OpenAt(SavePath());
        ASSERT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
    }
    EXPECT_EQ(ReadBytes(aside), contents[0]);
    EXPECT_EQ(ReadBytes(aside + "-1"), contents[1]);
    EXPECT_EQ(ReadBytes(aside + "-2"), contents[2]);
}

// --- Where the save cannot live ----------------------------------------------------------------------

TEST_F(SqliteSaveStoreTest, UnwritableLocationsFailWithOneLine) {
    WriteBytes(scratch_.Path() / "plainFile", "not a folder");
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
    EXPECT_EQ(ReadBytes(scratch_.Path() / "plainFile"), "not a folder");
}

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

    first->SetInt("battlesWon", 3);
    first->Close();
    SaveOpenResult third = OpenAt(SavePath());
    ASSERT_EQ(third.status, Status::Ok) << third.message;
    EXPECT_EQ(third.store->GetInt("battlesWon", 0), 3);
}

TEST_F(SqliteSaveStoreTest, ProgramHoldingTheDatabaseLockIsBusyAndMovesNothing) {
    OpenOk()->SetInt("battlesWon", 2);
    {
        RawDatabase other(SavePath());
        // In WAL mode only exclusive locking mode keeps other connections out.
        other.Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        const std::set<std::string> namesBefore = FileNames(SavePath().parent_path());
        const std::string bytesBefore = ReadBytes(SavePath());

        const SaveOpenResult result = OpenAt(SavePath());
        EXPECT_EQ(result.status, Status::Busy) << result.message;
        EXPECT_NE(result.message.find("in use by another program"), std::string::npos) << result.message;
        EXPECT_EQ(FileNames(SavePath().parent_path()), namesBefore);
        EXPECT_EQ(ReadBytes(SavePath()), bytesBefore);
        other.Execute("ROLLBACK");
    }
    SaveOpenResult after = OpenAt(SavePath());
    ASSERT_EQ(after.status, Status::Ok) << after.message;
    EXPECT_EQ(after.store->GetInt("battlesWon", 0), 2);
}

TEST_F(SqliteSaveStoreTest, FolderAndFileArePrivateWhateverTheUmask) {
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
    EXPECT_EQ(mode(scratch_.Path() / "new" / "deeper"), 0700u);
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(mode(path.string() + ".lock"), 0600u);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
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
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", entry.dataHome);
        environment.Set("HOME", entry.home);
        EXPECT_EQ(DefaultSavePath().string(), entry.expected)
            << (entry.dataHome ? entry.dataHome : "(unset)") << " " << (entry.home ? entry.home : "(unset)");
    }
}

}  // namespace
}  // namespace tarvokan::engine
