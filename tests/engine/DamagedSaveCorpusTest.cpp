// A corpus of damaged saves, each made from a fresh good one: hot journals and logs, damaged headers,
// every key type at its edges, negative values, text where numbers belong. Each file is opened by the
// store with the game's own key table, and then played on by the real program, and must end as its
// kind of damage asks: a whole-file fault sets the file aside intact and starts a new game; a bad value
// costs only that value (copied aside once, named in one line); a newer format is refused with
// nothing moved; crash residue is kept as found and recovered. Nothing aborts.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/ShellText.h"
#include "core/SaveKeys.h"
#include "engine/ScratchDirectory.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::engine {
namespace {

namespace fs = std::filesystem;
using Status = SaveOpenResult::Status;
using tarvokan::test::Quote;
using tarvokan::test::ReadFile;
using tarvokan::test::WriteFile;

constexpr UtcTime kNow{1'798'020'000'000};  // 2026-12-23T10:00:00.000Z
constexpr std::int64_t kDayMillis = 86'400'000;
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

SaveValue Bool(bool value) { return {SaveType::Bool, value ? 1 : 0, 0.0}; }
SaveValue Int(std::int64_t value) { return {SaveType::Int, value, 0.0}; }
SaveValue Enum(std::int64_t value) { return {SaveType::Enum, value, 0.0}; }
SaveValue Float(float value) { return {SaveType::Float, 0, value}; }
SaveValue Double(double value) { return {SaveType::Double, 0, value}; }
SaveValue DateTime(std::int64_t millis) { return {SaveType::DateTime, millis, 0.0}; }

bool SameValue(const SaveValue& a, const SaveValue& b) {
    return a.type == b.type && a.integer == b.integer && a.real == b.real;
}

std::string Describe(const std::optional<SaveValue>& value) {
    if (!value) return "(absent)";
    std::ostringstream text;
    text << SaveTypeName(value->type) << " ";
    if (value->type == SaveType::Float || value->type == SaveType::Double) {
        text << value->real;
    } else {
        text << value->integer;
    }
    return text.str();
}

// A player some way into the game, past the tutorial, with a key of every type.
const std::pair<const char*, SaveValue> kGoodSave[] = {
    {"savedDateTime", DateTime(kNow.millis - 3'600'000)},
    {"totalPlayTime", Float(600.5f)},
    {"goldStash", Double(1500.0)},
    {"fossilStash", Double(40.0)},
    {"numHealthPotions", Int(2)},
    {"numDamagePotions", Int(1)},
    {"numEnergyPotions", Int(3)},
    {"HealthgymLevel", Int(3)},
    {"AttackgymLevel", Int(2)},
    {"SpecialgymLevel", Int(1)},
    {"IncomegymLevel", Int(4)},
    {"battlesWon", Int(5)},
    {"numEggsHatched", Int(1)},
    {"IguanodonisUnlocked", Bool(true)},
    {"IguanodonmissingHealth", Double(0.0)},
    {"IguanodoncurrentXP", Double(120.5)},
    {"IguanodoncurrentLevel", Int(4)},
    {"IguanodonnumPrestiges", Int(0)},
    {"IguanodoncampaignBattlesCompleted", Int(5)},
    {"activeTutorialStep", Enum(12)},  // finished
    {"isMusicMuted", Bool(false)},
    {"isVibrationsDisabled", Bool(true)},
};

// Every regular file of a folder, by name, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

// The live save's own files: whatever they hold, they are not copies set aside.
bool IsLiveSaveFile(const std::string& name) {
    return name == "save.db" || name == "save.db-wal" || name == "save.db-shm" || name == "save.db-journal" ||
           name == "save.db.lock" || name == "analytics.jsonl";
}

// The files that hold the save's data as found: the file and any log or journal with bytes in it (the
// -shm index is rebuilt by every opener).
std::map<std::string, std::string> DataFilesOf(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> data;
    for (const char* name : {"save.db", "save.db-wal", "save.db-journal"}) {
        const auto found = files.find(name);
        if (found != files.end() && (!found->second.empty() || found->first == "save.db")) data.insert(*found);
    }
    return data;
}

std::set<std::string> NamesOf(const std::map<std::string, std::string>& files) {
    std::set<std::string> names;
    for (const auto& entry : files) names.insert(entry.first);
    return names;
}

// Names of files that appeared beside the save and are not its live files.
std::set<std::string> NewCopies(const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : after) {
        if (before.count(name) == 0 && !IsLiveSaveFile(name)) names.insert(name);
    }
    return names;
}

// A copy among `names` with exactly these bytes, or empty.
std::string CopyHolding(const std::string& bytes, const std::set<std::string>& names,
                        const std::map<std::string, std::string>& files) {
    for (const std::string& name : names) {
        if (files.at(name) == bytes) return name;
    }
    return {};
}

// A plain connection, as the sqlite3 client or another program would have.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, flags, nullptr), SQLITE_OK) << path;
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Execute(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        sqlite3_free(error);
    }
    // The first column of the first row as text, or SQLite's message.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = column != nullptr ? column : "";
        } else {
            text = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(statement);
        return text;
    }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

void MakeGoodSave(const fs::path& path) {
    DebugLog log;
    SaveOpenResult made = SqliteSaveStore::Open(path, GameSaveSchema(), log, kNow);
    ASSERT_EQ(made.status, Status::Ok) << made.message;
    for (const auto& [key, value] : kGoodSave) made.store->Write(key, value);
    made.store->Close();
    for (const auto& [key, value] : kGoodSave) {
        ASSERT_TRUE(made.store->HasKey(key)) << key << " was refused: the good save must hold it";
    }
}

// --- Ways to damage a good save -----------------------------------------------------------------------

using Damage = std::function<void(const fs::path& save)>;

Damage Sql(std::string sql) {
    return [sql](const fs::path& save) { RawDatabase(save).Execute(sql); };
}

// The row of `key` replaced: `type` as SQL text, `value` as an SQL expression.
Damage Row(const std::string& key, const std::string& type, const std::string& value) {
    return Sql("INSERT OR REPLACE INTO save(key, type, value) VALUES('" + key + "', '" + type + "', " + value + ")");
}

Damage Bytes(std::size_t offset, std::string bytes) {
    return [offset, bytes](const fs::path& save) {
        std::string file = ReadFile(save);
        ASSERT_LE(offset + bytes.size(), file.size());
        file.replace(offset, bytes.size(), bytes);
        WriteFile(save, file);
    };
}

// The row of `key` replaced by a number bound as it is, with no text in between to round it.
Damage NumberRow(const std::string& key, SaveType type, double number) {
    return [key, type, number](const fs::path& save) {
        RawDatabase raw(save);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.Handle(), "INSERT OR REPLACE INTO save(key, type, value) VALUES(?1, ?2, ?3)",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        const std::string_view typeName = SaveTypeName(type);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_TRANSIENT);
        if (type == SaveType::Float || type == SaveType::Double) {
            sqlite3_bind_double(statement, 3, number);
        } else {
            sqlite3_bind_int64(statement, 3, static_cast<sqlite3_int64>(number));
        }
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(raw.Handle());
        sqlite3_finalize(statement);
    };
}

// A few bytes anywhere in the file changed, as a failing disk or a careless tool leaves it.
Damage RandomBytes(std::uint32_t seed) {
    return [seed](const fs::path& save) {
        std::mt19937 random(seed);
        std::string file = ReadFile(save);
        const int count = std::uniform_int_distribution<int>(1, 4)(random);
        for (int i = 0; i < count; ++i) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, file.size() - 1)(random);
            file[at] = static_cast<char>(file[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
        }
        WriteFile(save, file);
    };
}

Damage TruncateTo(std::size_t size) {
    return [size](const fs::path& save) { fs::resize_file(save, size); };
}

Damage ZeroPage(std::size_t page) {  // pages count from 1, as SQLite's do
    return [page](const fs::path& save) {
        std::string file = ReadFile(save);
        const std::size_t pageSize = 4096;
        ASSERT_LE(page * pageSize, file.size());
        file.replace((page - 1) * pageSize, pageSize, std::string(pageSize, '\0'));
        WriteFile(save, file);
    };
}

Damage ReplaceWith(std::string bytes) {
    return [bytes](const fs::path& save) { WriteFile(save, bytes); };
}

// The player's own file where no save of the game ever was: no lock file of ours beside it.
Damage NeverASave(std::string bytes) {
    return [bytes](const fs::path& save) {
        WriteFile(save, bytes);
        fs::remove(save.string() + ".lock");
    };
}

// A NULL where the table says NOT NULL, as a tool that edits the schema leaves it.
Damage NullValue(const std::string& key) {
    return [key](const fs::path& save) {
        RawDatabase raw(save);
        const std::string table = raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'save'");
        raw.Execute(
            "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
            "'CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT, value)' WHERE name = 'save'");
        raw.Execute("PRAGMA writable_schema = RESET");
        raw.Execute("UPDATE save SET value = NULL WHERE key = '" + key + "'");
        raw.Execute("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '" + table + "' WHERE name = 'save'");
    };
}

// Rows enough to overflow a small page cache, so that SQLite writes some of the transaction into the
// database file before it commits.
std::string Filler(const std::string& table) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO " + table +
           " SELECT 'filler' || i, 'blob', randomblob(3000) FROM n;";
}

// Copies `database` (unless `databaseCopy` is empty) and its rollback journal as they stand in the
// middle of `sql`'s transaction: what a kill at that moment leaves. The source is a scratch file that
// is rolled back afterwards.
void CopyMidTransaction(const fs::path& database, const std::string& sql, const fs::path& databaseCopy,
                        const fs::path& journalCopy) {
    const std::string before = ReadFile(database);
    RawDatabase raw(database);
    raw.Execute("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10;");
    raw.Execute("BEGIN IMMEDIATE; " + sql);
    const fs::path journal = database.string() + "-journal";
    ASSERT_TRUE(fs::exists(journal)) << "no journal beside " << database;
    const std::string halfWritten = ReadFile(database);
    ASSERT_NE(halfWritten, before) << "the transaction did not reach the file";
    if (!databaseCopy.empty()) WriteFile(databaseCopy, halfWritten);
    WriteFile(journalCopy, ReadFile(journal));
    raw.Execute("ROLLBACK");
}

fs::path Workshop(const fs::path& save, const char* name) {
    const fs::path directory = save.parent_path().parent_path() / name;
    fs::create_directories(directory);
    return directory / "save.db";
}

// Killed in the middle of a write in the rollback journal: the file half-written, the journal hot.
void OwnHotJournal(const fs::path& save) {
    const fs::path workshop = Workshop(save, "workshop");
    fs::copy_file(save, workshop);
    CopyMidTransaction(workshop, "UPDATE save SET value = 999 WHERE key = 'battlesWon'; " + Filler("save"), save,
                       save.string() + "-journal");
}

// Killed while creating a new save: nothing was committed, so the journal rolls the file back to empty.
void OwnHotJournalOfANewSave(const fs::path& save) {
    const fs::path workshop = Workshop(save, "workshop");
    const std::string create = "PRAGMA application_id = " + std::to_string(kSaveApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kSaveFormatVersion) +
                               "; CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL); ";
    CopyMidTransaction(workshop, create + Filler("save"), save, save.string() + "-journal");
}

// Another database's hot journal, under the save's journal name: rolled back, it writes that
// database's pages into the save.
void ForeignHotJournal(const fs::path& save) {
    const fs::path workshop = Workshop(save, "foreign");
    RawDatabase(workshop).Execute(
        "CREATE TABLE recipes(key TEXT, type TEXT, notes BLOB);"
        "INSERT INTO recipes VALUES('soup', 'text', 'leek and potato');");
    CopyMidTransaction(workshop, Filler("recipes"), fs::path(), save.string() + "-journal");
}

// A journal of no database at all.
void GarbageJournal(const fs::path& save) { WriteFile(save.string() + "-journal", std::string(1500, '\xA5')); }

// Killed after a commit that is still only in the write-ahead log.
void OwnLog(const fs::path& save) {
    RawDatabase raw(save);
    sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    raw.Execute("INSERT INTO save VALUES('TRexcurrentLevel', 'int', 3)");
}

// Another database's write-ahead log under the save's log name.
void ForeignLog(const fs::path& save) {
    const fs::path workshop = Workshop(save, "foreign");
    {
        RawDatabase raw(workshop);
        raw.Execute("PRAGMA journal_mode = WAL; CREATE TABLE recipes(name TEXT); INSERT INTO recipes VALUES('soup')");
        raw.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        raw.Execute("DROP TABLE recipes; CREATE TABLE letters(body TEXT); INSERT INTO letters VALUES('dear')");
    }
    WriteFile(save.string() + "-wal", ReadFile(workshop.string() + "-wal"));
}

// --- The corpus ---------------------------------------------------------------------------------------

enum class Expect {
    Kept,               // not damage: opens as it is, nothing copied aside
    Mended,             // the bad keys read as defaults, the other keys kept, the original copied aside once
    KeptOrMended,       // at the edge of its range: either kept as it is or mended, never set aside
    SetAside,           // the whole file moved aside intact; a new game
    Refused,            // not ours to judge: nothing opened, nothing moved
    SetAsideOrRefused,  // a file this SQLite may read but not write: either, never played on unsaved
    Recovered,          // crash residue: what was found copied aside, then the save as of its last commit
    RecoveredNew,       // crash residue of a save never committed: what was found copied aside, a new game
    Foreign,            // another database's journal or log: copied aside as found, then the save or a new game
    AnyOutcome,         // random damage: any of these, but whatever the open changes it has kept as found first
};

struct CorpusCase {
    std::string name;
    Damage damage;
    Expect expect;
    // The keys the damage is in.
    std::vector<std::string> keys = {};
    // What the first key reads when the file keeps it (Kept, KeptOrMended, Recovered).
    std::optional<SaveValue> kept = std::nullopt;
    // A dinosaur's level above any it can have may be lowered to one it can, rather than reset.
    bool lowerAllowed = false;
};

std::string IsoIn(std::int64_t millisFromNow) {
    return "'" + FormatIso8601(UtcTime{kNow.millis + millisFromNow}) + "'";
}

std::vector<CorpusCase> NamedCorpus() {
    const std::string int32Max = std::to_string(kInt32Max);
    const std::string int32Min = std::to_string(kInt32Min);
    std::vector<CorpusCase> cases = {
        // Crash residue and journals from elsewhere.
        {"OwnHotJournal", OwnHotJournal, Expect::Recovered, {"battlesWon"}, Int(5)},
        {"OwnHotJournalOfANewSave", OwnHotJournalOfANewSave, Expect::RecoveredNew},
        {"ForeignHotJournal", ForeignHotJournal, Expect::Foreign},
        {"GarbageJournal", GarbageJournal, Expect::Recovered},
        {"OwnWriteAheadLog", OwnLog, Expect::Recovered, {"TRexcurrentLevel"}, Int(3)},
        {"ForeignWriteAheadLog", ForeignLog, Expect::Foreign},

        // The file itself.
        {"TextFile", ReplaceWith("gold=1500\nfossils=40\n"), Expect::SetAside},
        // Named as the save by mistake, where the game never kept one: not the game's to move.
        {"TextFileNeverASave", NeverASave("gold=1500\nfossils=40\n"), Expect::Refused},
        {"ExportFileNeverASave", NeverASave("tarvokan-save 1\nformat 2\ngoldStash double 1500\n"), Expect::Refused},
        {"PageSizeNotAPowerOfTwo", Bytes(16, std::string("\x03\x00", 2)), Expect::SetAside},
        {"FileFormatBytesThree", Bytes(18, "\x03\x03"), Expect::SetAside},
        {"ReadFormatByteThree", Bytes(19, "\x03"), Expect::SetAside},
        // Written by a newer SQLite, which lets older ones read it but not write it.
        {"WriteFormatByteThree", Bytes(18, "\x03"), Expect::SetAsideOrRefused},
        {"SchemaFormatFive", Bytes(44, std::string("\x00\x00\x00\x05", 4)),
         Expect::SetAside},  // unsupported file format
        {"TextEncodingUtf16", Bytes(56, std::string("\x00\x00\x00\x02", 4)), Expect::SetAside},
        {"PageCountBeyondTheFile", Bytes(28, std::string("\x00\x00\x10\x00", 4)), Expect::SetAside},
        // The cookie only tells readers to reload the schema.
        {"SchemaCookieChanged", Bytes(40, std::string("\x00\x00\x30\x39", 4)), Expect::Kept},
        {"ForeignApplicationId", Bytes(68, "\x12\x34\x56\x78"), Expect::SetAside},
        {"NewerUserVersion", Bytes(60, std::string("\x00\x00\x00\x03", 4)), Expect::Refused},
        {"FarNewerUserVersion", Bytes(60, "\x7f\xff\xff\xff"), Expect::Refused},
        {"TruncatedToHalf", TruncateTo(8192), Expect::SetAside},
        {"TruncatedInsideTheHeader", TruncateTo(60), Expect::SetAside},
        {"FirstPageZeroed", ZeroPage(1), Expect::SetAside},
        {"SecondPageZeroed", ZeroPage(2), Expect::SetAside},
        {"NoSaveTable", Sql("DROP TABLE save; CREATE TABLE recipes(name TEXT)"), Expect::SetAside},
        {"OtherColumns", Sql("DROP TABLE save; CREATE TABLE save(key TEXT PRIMARY KEY, value NOT NULL)"),
         Expect::SetAside},
        {"NullValue", NullValue("goldStash"), Expect::SetAside},  // fails the integrity check

        // Every type at its edges.
        {"IntAtInt32Min", Row("battlesWon", "int", int32Min), Expect::Mended, {"battlesWon"}},
        {"CountAtInt32Max", Row("battlesWon", "int", int32Max), Expect::KeptOrMended, {"battlesWon"}, Int(kInt32Max)},
        {"EggsAtInt32Max",
         Row("numEggsHatched", "int", int32Max),
         Expect::KeptOrMended,
         {"numEggsHatched"},
         Int(kInt32Max)},
        {"IntBeyond32Bits", Row("battlesWon", "int", "4294967296"), Expect::Mended, {"battlesWon"}},
        {"GymLevelAtInt32Max", Row("HealthgymLevel", "int", int32Max), Expect::Mended, {"HealthgymLevel"}},
        {"DinoLevelAtInt32Max",
         Row("IguanodoncurrentLevel", "int", int32Max),
         Expect::Mended,
         {"IguanodoncurrentLevel"},
         std::nullopt,
         true},
        {"TutorialStepAtInt32Min",
         Row("activeTutorialStep", "enum", int32Min),
         Expect::Kept,
         {"activeTutorialStep"},
         Enum(kInt32Min)},
        {"TutorialStepAtInt32Max",
         Row("activeTutorialStep", "enum", int32Max),
         Expect::Kept,
         {"activeTutorialStep"},
         Enum(kInt32Max)},
        {"BoolTwo", Row("isMusicMuted", "bool", "2"), Expect::Mended, {"isMusicMuted"}},
        {"BoolMinusOne", Row("IguanodonisUnlocked", "bool", "-1"), Expect::Mended, {"IguanodonisUnlocked"}},
        {"GoldInfinite", Row("goldStash", "double", "9e999"), Expect::Mended, {"goldStash"}},
        {"GoldMinusInfinite", Row("goldStash", "double", "-9e999"), Expect::Mended, {"goldStash"}},
        {"GoldNaNAsText", Row("goldStash", "double", "'NaN'"), Expect::Mended, {"goldStash"}},
        {"GoldAt1e308", Row("goldStash", "double", "1e308"), Expect::KeptOrMended, {"goldStash"}, Double(1e308)},
        {"ExperienceAt1e308",
         Row("IguanodoncurrentXP", "double", "1e308"),
         Expect::KeptOrMended,
         {"IguanodoncurrentXP"},
         Double(1e308)},
        {"MissingHealthInfinite",
         Row("IguanodonmissingHealth", "double", "9e999"),
         Expect::Mended,
         {"IguanodonmissingHealth"}},
        {"PlayTimeBeyondFloat", Row("totalPlayTime", "float", "1e39"), Expect::Mended, {"totalPlayTime"}},
        {"PlayTimeAt1e308", Row("totalPlayTime", "float", "1e308"), Expect::Mended, {"totalPlayTime"}},
        {"PlayTimeMinusInfinite", Row("totalPlayTime", "float", "-9e999"), Expect::Mended, {"totalPlayTime"}},
        {"PlayTimeAtFloatMax",
         Row("totalPlayTime", "float", "3.4028234663852886e38"),
         Expect::KeptOrMended,
         {"totalPlayTime"},
         Float(std::numeric_limits<float>::max())},
        {"SavedLongAgo",
         Row("savedDateTime", "datetime", "'0000-01-01T00:00:00.000Z'"),
         Expect::KeptOrMended,
         {"savedDateTime"},
         DateTime(ParseIso8601("0000-01-01T00:00:00.000Z")->millis)},
        {"SavedHalfAYearAhead",
         Row("savedDateTime", "datetime", IsoIn(182 * kDayMillis)),
         Expect::Kept,
         {"savedDateTime"},
         DateTime(kNow.millis + 182 * kDayMillis)},
        {"SavedMoreThanAYearAhead",
         Row("savedDateTime", "datetime", IsoIn(400 * kDayMillis)),
         Expect::Mended,
         {"savedDateTime"}},
        {"SavedInTheYear9999",
         Row("savedDateTime", "datetime", "'9999-12-31T23:59:59.999Z'"),
         Expect::Mended,
         {"savedDateTime"}},
        {"SavedOnNoSuchDay",
         Row("savedDateTime", "datetime", "'2026-02-30T10:00:00.000Z'"),
         Expect::Mended,
         {"savedDateTime"}},
        {"SavedAsANumber",
         Row("savedDateTime", "datetime", std::to_string(kNow.millis)),
         Expect::Mended,
         {"savedDateTime"}},

        // Negative values.
        {"NegativeGold", Row("goldStash", "double", "-1.0"), Expect::Mended, {"goldStash"}},
        {"NegativeFossils", Row("fossilStash", "double", "-5.0"), Expect::Mended, {"fossilStash"}},
        {"NegativeGymLevel", Row("IncomegymLevel", "int", "-1"), Expect::Mended, {"IncomegymLevel"}},
        {"NegativeDinoLevel", Row("IguanodoncurrentLevel", "int", "-1"), Expect::Mended, {"IguanodoncurrentLevel"}},
        {"NegativePrestiges", Row("IguanodonnumPrestiges", "int", "-2"), Expect::Mended, {"IguanodonnumPrestiges"}},
        {"NegativeCampaignBattles",
         Row("IguanodoncampaignBattlesCompleted", "int", "-1"),
         Expect::Mended,
         {"IguanodoncampaignBattlesCompleted"}},
        {"NegativePotions", Row("numHealthPotions", "int", "-1"), Expect::Mended, {"numHealthPotions"}},
        {"NegativeEggs", Row("numEggsHatched", "int", "-3"), Expect::Mended, {"numEggsHatched"}},
        {"NegativeBattles", Row("battlesWon", "int", "-1"), Expect::Mended, {"battlesWon"}},

        // Text, blobs and wrong types where numbers belong.
        {"GoldAsText", Row("goldStash", "double", "'1500'"), Expect::Mended, {"goldStash"}},
        {"LevelAsText", Row("IncomegymLevel", "int", "'lots'"), Expect::Mended, {"IncomegymLevel"}},
        {"BattlesAsText", Row("battlesWon", "int", "'5'"), Expect::Mended, {"battlesWon"}},
        {"GoldAsBlob", Row("goldStash", "double", "x'409770'"), Expect::Mended, {"goldStash"}},
        {"LevelAsBlob", Row("HealthgymLevel", "int", "x'03'"), Expect::Mended, {"HealthgymLevel"}},
        {"GoldTypedInt", Row("goldStash", "int", "5"), Expect::Mended, {"goldStash"}},
        {"GoldTypedMoney", Row("goldStash", "money", "5"), Expect::Mended, {"goldStash"}},
        {"BattlesTypedDouble", Row("battlesWon", "double", "5.0"), Expect::Mended, {"battlesWon"}},
        {"StepTypedInt", Row("activeTutorialStep", "int", "12"), Expect::Mended, {"activeTutorialStep"}},
        {"TwoBadKeys",
         Sql("UPDATE save SET value = -1 WHERE key IN ('goldStash', 'AttackgymLevel')"),
         Expect::Mended,
         {"goldStash", "AttackgymLevel"}},

        // Keys this game does not know.
        {"UnknownKey", Row("aKeyFromANewerGame", "int", "5"), Expect::Kept, {"aKeyFromANewerGame"}},
        {"UnknownKeyOfUnknownType",
         Row("aKeyFromANewerGame", "vector3", "'1,2,3'"),
         Expect::Kept,
         {"aKeyFromANewerGame"}},
        {"NullKey", Sql("INSERT INTO save VALUES(NULL, 'int', 5)"), Expect::Kept},
        {"NumberKey", Sql("INSERT INTO save VALUES(42, 'int', 5)"), Expect::Kept},
    };
    return cases;
}

SaveValue Typed(SaveType type, double number) {
    const bool isReal = type == SaveType::Float || type == SaveType::Double;
    return {type, isReal ? 0 : static_cast<std::int64_t>(number), isReal ? number : 0.0};
}

// Every key of the game's table at both ends of its range (kept as they are) and just past them (read
// as the default): the values the game's arithmetic must survive, and the first ones it must refuse.
// Date-times have cases of their own above.
std::vector<CorpusCase> KeyEdgeCases() {
    std::vector<CorpusCase> cases;
    for (const SaveKeyInfo& info : AllSaveKeys()) {
        const std::string& key = info.key;
        const std::string prefix = "Edge-" + key + "-";
        // Both ends kept, and `below` and `above` (just past them) read as the default.
        const auto addEnds = [&](double below, double above) {
            cases.push_back({prefix + "AtMin", NumberRow(key, info.type, info.min), Expect::Kept, {key},
                             Typed(info.type, info.min)});
            cases.push_back({prefix + "AtMax", NumberRow(key, info.type, info.max), Expect::Kept, {key},
                             Typed(info.type, info.max)});
            cases.push_back({prefix + "BelowMin", NumberRow(key, info.type, below), Expect::Mended, {key}});
            cases.push_back({prefix + "AboveMax", NumberRow(key, info.type, above), Expect::Mended, {key}});
        };
        switch (info.type) {
            case SaveType::Bool:
                cases.push_back({prefix + "Two", NumberRow(key, info.type, 2), Expect::Mended, {key}});
                break;
            case SaveType::Int:
            case SaveType::Enum:
            case SaveType::Double: {
                const bool isReal = info.type == SaveType::Double;
                addEnds(isReal ? std::nextafter(info.min, -INFINITY) : info.min - 1,
                        isReal ? std::nextafter(info.max, INFINITY) : info.max + 1);
                break;
            }
            case SaveType::Float:
                // Past the ends as a float sees them: the stored double is read at single precision.
                addEnds(std::nextafter(static_cast<float>(info.min), -INFINITY), 2.0 * info.max);
                break;
            case SaveType::DateTime:
                break;
        }
    }
    return cases;
}

constexpr std::uint32_t kByteDamageSeed = 20261224;

// CI runs the named corpus and every tenth of the others. TARVOKAN_DAMAGE_FILES=N (scripts/damage-test)
// runs the first N files of the whole corpus: the named ones, every key at its edges, then as many
// files with random bytes changed as it takes. `error` says why a bad N is refused.
constexpr int kMaxDamageFiles = 100000;
constexpr int kCiStride = 10;

std::optional<std::vector<CorpusCase>> Corpus(std::string& error) {
    std::vector<CorpusCase> cases = NamedCorpus();
    const std::vector<CorpusCase> edges = KeyEdgeCases();
    const char* text = std::getenv("TARVOKAN_DAMAGE_FILES");
    if (text == nullptr || text[0] == '\0') {
        for (std::size_t i = 0; i < edges.size(); i += kCiStride) cases.push_back(edges[i]);
        for (std::uint32_t i = 0; i < 4; ++i) {
            cases.push_back({"Bytes-" + std::to_string(i), RandomBytes(kByteDamageSeed + i), Expect::AnyOutcome});
        }
        return cases;
    }
    int files = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, files);
    if (failure != std::errc() || stop != end || files < 1 || files > kMaxDamageFiles) {
        error = std::string("TARVOKAN_DAMAGE_FILES: '") + text + "' is not a whole number from 1 to " +
                std::to_string(kMaxDamageFiles);
        return std::nullopt;
    }
    cases.insert(cases.end(), edges.begin(), edges.end());
    for (std::uint32_t i = 0; cases.size() < static_cast<std::size_t>(files); ++i) {
        cases.push_back({"Bytes-" + std::to_string(i), RandomBytes(kByteDamageSeed + i), Expect::AnyOutcome});
    }
    cases.resize(static_cast<std::size_t>(files));
    return cases;
}

// --- Checks -------------------------------------------------------------------------------------------

// The default the game reads for a missing key: zero, false, or (for the time of the last save) the clock.
bool ReadsAsDefault(const SqliteSaveStore& store, const std::string& key) {
    const std::optional<SaveValue> value = store.Find(key);
    if (!value) return true;
    switch (value->type) {
        case SaveType::Float:
        case SaveType::Double:
            return value->real == 0.0;
        case SaveType::DateTime:
            return value->integer == kNow.millis;
        default:
            return value->integer == 0;
    }
}

bool IsCaseKey(const CorpusCase& corpusCase, const std::string& key) {
    for (const std::string& caseKey : corpusCase.keys) {
        if (caseKey == key) return true;
    }
    return false;
}

// How many of the good save's keys, the damaged ones aside, the store reads as written; `missing` names
// the others.
int GoodKeysKept(const SqliteSaveStore& store, const CorpusCase& corpusCase, std::string& missing) {
    int kept = 0;
    for (const auto& [key, value] : kGoodSave) {
        if (IsCaseKey(corpusCase, key)) continue;
        const std::optional<SaveValue> found = store.Find(key);
        if (found && SameValue(*found, value)) {
            ++kept;
        } else {
            missing += std::string(" ") + key + "=" + Describe(found);
        }
    }
    return kept;
}

int GoodKeysToKeep(const CorpusCase& corpusCase) {
    int count = 0;
    for (const auto& entry : kGoodSave) count += IsCaseKey(corpusCase, entry.first) ? 0 : 1;
    return count;
}

bool HasAnyGoodKey(const SqliteSaveStore& store) {
    for (const auto& entry : kGoodSave) {
        if (store.HasKey(entry.first)) return true;
    }
    return false;
}

// What one file came to, as counted in the summary.
struct Tally {
    int files = 0;
    int setAside = 0;
    int mended = 0;
    int recovered = 0;
    int kept = 0;
    int refused = 0;
    // Files whose open moved, copied or changed them, and of those the ones whose bytes as found are
    // kept beside the save.
    int originalsToKeep = 0;
    int originalsKept = 0;
    int originalsLost = 0;
    int aborts = 0;  // killed by a signal, or stopped by a sanitizer
    int sanitizerReports = 0;
};

// Whether the bytes as found must survive as a copy: not for a file that is kept as it is, nor for the
// game's own log, whose commits are whole and go into the file.
bool NeedsACopy(const CorpusCase& corpusCase, const std::map<std::string, std::string>& original) {
    switch (corpusCase.expect) {
        case Expect::Kept:
        case Expect::KeptOrMended:
        case Expect::AnyOutcome:
            return false;
        case Expect::Recovered:
            return original.count("save.db-journal") == 1;
        default:
            return true;
    }
}

// Every data file as found has a copy among the new files.
bool FoundFilesCopied(const std::map<std::string, std::string>& original, const std::set<std::string>& copies,
                      const std::map<std::string, std::string>& after, std::string& uncopied) {
    for (const auto& [name, bytes] : DataFilesOf(original)) {
        if (CopyHolding(bytes, copies, after).empty()) uncopied += " " + name;
    }
    return uncopied.empty();
}

// Opens the damaged file with the store and checks the outcome its kind asks for.
void CheckOpen(const CorpusCase& corpusCase, const fs::path& save, Tally& tally) {
    const fs::path directory = save.parent_path();
    const std::map<std::string, std::string> original = FilesIn(directory);
    DebugLog log;
    SaveOpenResult result = SqliteSaveStore::Open(save, GameSaveSchema(), log, kNow);
    const std::map<std::string, std::string> after = FilesIn(directory);
    const std::set<std::string> copies = NewCopies(original, after);
    const std::string originalSave = original.count("save.db") ? original.at("save.db") : std::string();
    const std::string saveCopy = CopyHolding(originalSave, copies, after);
    Expect expect = corpusCase.expect;
    if (expect == Expect::SetAsideOrRefused) expect = result.store ? Expect::SetAside : Expect::Refused;
    if (expect == Expect::AnyOutcome && !result.store) expect = Expect::Refused;
    EXPECT_EQ(result.message.find('\n'), std::string::npos) << result.message;

    // How it came out, for the summary; whether that is right is checked below.
    std::string lostWhy;
    if (!result.store) {
        ++tally.refused;
    } else if (!HasAnyGoodKey(*result.store)) {
        bool movedAside = false;
        for (const std::string& name : copies) movedAside = movedAside || name.find(".damaged-") != std::string::npos;
        ++(movedAside ? tally.setAside : tally.recovered);
    } else if (copies.empty()) {
        ++tally.kept;
    } else {
        bool anyReset = false;
        for (const std::string& key : corpusCase.keys) anyReset = anyReset || ReadsAsDefault(*result.store, key);
        ++(anyReset ? tally.mended : tally.recovered);
    }
    const bool bytesStayed = DataFilesOf(after) == DataFilesOf(original);
    const bool needsACopy =
        NeedsACopy(corpusCase, original) ||
        ((expect == Expect::KeptOrMended || expect == Expect::AnyOutcome) && !copies.empty());
    if (!bytesStayed && needsACopy) {
        ++tally.originalsToKeep;
        ++(FoundFilesCopied(original, copies, after, lostWhy) ? tally.originalsKept : tally.originalsLost);
    }

    if (expect == Expect::Refused) {
        EXPECT_TRUE(result.store == nullptr) << "opened: " << result.message;
        EXPECT_NE(result.status, Status::Ok);
        EXPECT_NE(result.status, Status::RecoveredFromDamage);
        EXPECT_NE(result.message.find(save.string()), std::string::npos) << result.message;
        EXPECT_TRUE(bytesStayed) << "the refused file was changed";
        EXPECT_TRUE(copies.empty()) << "moved or copied: " << *copies.begin();
        EXPECT_EQ(NamesOf(after), NamesOf(original)) << "a file was made beside it";
        return;
    }
    ASSERT_TRUE(result.store != nullptr) << result.message;
    SqliteSaveStore& store = *result.store;
    std::string missing;
    const int goodKept = GoodKeysKept(store, corpusCase, missing);

    switch (expect) {
        case Expect::Kept:
        case Expect::KeptOrMended: {
            const bool mended = !copies.empty();
            if (expect == Expect::Kept || !mended) {
                EXPECT_TRUE(copies.empty()) << "copied aside: " << *copies.begin() << "; " << result.message;
                EXPECT_NE(result.status, Status::RecoveredFromDamage) << result.message;
                if (corpusCase.kept) {
                    EXPECT_EQ(Describe(store.Find(corpusCase.keys[0])), Describe(corpusCase.kept));
                }
                EXPECT_EQ(goodKept, GoodKeysToKeep(corpusCase)) << "lost:" << missing;
                break;
            }
            [[fallthrough]];
        }
        case Expect::Mended: {
            EXPECT_EQ(goodKept, GoodKeysToKeep(corpusCase)) << "lost:" << missing << "; " << result.message;
            for (const std::string& key : corpusCase.keys) {
                const std::optional<SaveValue> value = store.Find(key);
                const bool lowered = corpusCase.lowerAllowed && value && value->type == SaveType::Int &&
                                     value->integer >= 0 && value->integer < kInt32Max;
                EXPECT_TRUE(ReadsAsDefault(store, key) || lowered) << key << " reads " << Describe(value);
                EXPECT_NE(result.message.find(key), std::string::npos)
                    << "the message does not name " << key << ": " << result.message;
            }
            EXPECT_EQ(copies.size(), 1u) << "copies aside: " << copies.size();
            EXPECT_FALSE(saveCopy.empty()) << "no copy of the original bytes beside the save";
            if (!saveCopy.empty()) {
                EXPECT_NE(result.message.find(saveCopy), std::string::npos) << "the message does not say where the "
                                                                            << "copy is: " << result.message;
            }
            EXPECT_TRUE(log.Contains(result.message)) << "not in the debug log: " << result.message;
            break;
        }
        case Expect::SetAside: {
            EXPECT_EQ(result.status, Status::RecoveredFromDamage) << result.message;
            EXPECT_FALSE(HasAnyGoodKey(store)) << "not a new game";
            std::string aside;
            for (const std::string& name : copies) {
                if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
                    name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos) {
                    aside = name;
                }
            }
            ASSERT_FALSE(aside.empty()) << "nothing set aside; " << result.message;
            EXPECT_TRUE(after.at(aside) == originalSave) << aside << " is not the original's bytes";
            EXPECT_NE(result.message.find(aside), std::string::npos) << result.message;
            break;
        }
        case Expect::Recovered:
        case Expect::RecoveredNew:
        case Expect::Foreign: {
            std::string uncopied;
            if (needsACopy) {
                EXPECT_TRUE(FoundFilesCopied(original, copies, after, uncopied))
                    << "not copied aside as found:" << uncopied << "; " << result.message;
            }
            if (expect == Expect::Recovered) {
                EXPECT_EQ(goodKept, GoodKeysToKeep(corpusCase)) << "lost:" << missing << "; " << result.message;
                if (corpusCase.kept) {
                    EXPECT_EQ(Describe(store.Find(corpusCase.keys[0])), Describe(corpusCase.kept));
                }
            } else if (expect == Expect::RecoveredNew) {
                EXPECT_FALSE(HasAnyGoodKey(store));
            } else {
                EXPECT_TRUE(goodKept == GoodKeysToKeep(corpusCase) || !HasAnyGoodKey(store))
                    << "neither the save nor a new game:" << missing;
            }
            break;
        }
        case Expect::AnyOutcome: {
            std::string uncopied;
            if (needsACopy) {
                EXPECT_TRUE(FoundFilesCopied(original, copies, after, uncopied))
                    << "changed without a copy as found:" << uncopied << "; " << result.message;
            }
            break;
        }
        case Expect::Refused:
        case Expect::SetAsideOrRefused:
            break;
    }

    // The outcome is final: written back and closed, the file opens plainly, with nothing new aside.
    const std::map<std::string, std::string> beforeReopen = FilesIn(directory);
    store.Close();
    result.store.reset();
    SaveOpenResult reopened = SqliteSaveStore::Open(save, GameSaveSchema(), log, kNow);
    ASSERT_TRUE(reopened.store != nullptr) << reopened.message;
    EXPECT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.message, "");
    EXPECT_TRUE(NewCopies(beforeReopen, FilesIn(directory)).empty()) << "a second copy at the next start";
    if (expect == Expect::Mended) {
        for (const std::string& key : corpusCase.keys) {
            EXPECT_TRUE(ReadsAsDefault(*reopened.store, key) || corpusCase.lowerAllowed) << key;
        }
    }
}

// --- The real program on each file -----------------------------------------------------------------------

struct RunResult {
    int status = 0;
    std::string err;
};

// Upgrades every gym, levels the dinosaur up, wins a battle and saves: the arithmetic that values at
// their edges would break.
constexpr const char* kPlay =
    "at 0.1 key G\nat 0.15 key G\nat 0.2 key G\nat 0.25 key G\nat 0.3 key F\n"
    "at 0.5 tap healthGymUI.gymButton\nat 0.7 tap attackGymUI.gymButton\n"
    "at 0.9 tap specialGymUI.gymButton\nat 1.1 tap incomeGymUI.gymButton\n"
    "at 1.3 key E\nat 1.35 key E\nat 1.4 key E\n"
    "at 1.6 tap dinoUI.dinoButton\nat 2.4 tap dinoUI.dinoSelectUIs.0.battleButton\n"
    "at 3.6 tap 540 1000\nat 3.9 tap 540 1000\nat 4.5 key B\n"
    "at 6.0 tap battleUI.battleCompleteUI.continueButton\n"
    "at 6.5 focus lost\nat 6.6 focus gained\nat 7.0 quit\n";

RunResult Play(const fs::path& directory) {
    const fs::path script = directory / "play.txt";
    const fs::path err = directory / "stderr.txt";
    std::ofstream(script) << kPlay;
    // The time limit only guards against a hang; a run takes well under a second.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + Quote(directory / "data") + " timeout -s KILL 120 " +
        Quote(TARVOKAN_BINARY) + " --headless --skip-tutorial --dt 0.02 --now " + FormatIso8601(kNow) + " --save " +
        Quote(directory / "save.db") + " --script " + Quote(script) + " >/dev/null 2>" + Quote(err);
    RunResult result;
    result.status = std::system(command.c_str());
    result.err = ReadFile(err);
    fs::remove(script);
    fs::remove(err);
    return result;
}

// A value the game can go on computing with: what the game may have written back after playing.
std::string ProblemWithStoredValue(const SaveKeyInfo& info, const std::string& type, sqlite3_stmt* row) {
    if (type != SaveTypeName(info.type)) return "has type " + type;
    const double value = sqlite3_column_double(row, 2);
    switch (info.type) {
        case SaveType::Int:
            return value < 0 ? "is negative" : "";
        case SaveType::Float:
        case SaveType::Double:
            if (!std::isfinite(value)) return "is not finite";
            return value < 0 && info.key.find("Stash") != std::string::npos ? "is negative" : "";
        default:
            return "";
    }
}

// Runs the game on a fresh copy of the damaged files and checks that it neither aborts nor writes back a
// value it cannot compute with, and that the original's bytes are still there afterwards.
void CheckPlay(const CorpusCase& corpusCase, const std::map<std::string, std::string>& damaged,
               const fs::path& directory, Tally& tally) {
    fs::create_directories(directory);
    for (const auto& [name, bytes] : damaged) WriteFile(directory / name, bytes);
    const RunResult run = Play(directory);
    const bool signalled = WIFSIGNALED(run.status) || (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 137);
    const bool sanitizer =
        run.err.find("runtime error") != std::string::npos || run.err.find("Sanitizer") != std::string::npos;
    if (signalled || sanitizer) ++tally.aborts;
    if (sanitizer) ++tally.sanitizerReports;
    EXPECT_FALSE(signalled || sanitizer) << "the game aborted:\n" << run.err;
    const int exitCode = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    const std::map<std::string, std::string> after = FilesIn(directory);

    const bool mayRefuse = corpusCase.expect == Expect::SetAsideOrRefused || corpusCase.expect == Expect::AnyOutcome;
    if (corpusCase.expect == Expect::Refused || (mayRefuse && exitCode == 2)) {
        EXPECT_EQ(exitCode, 2) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(DataFilesOf(after) == DataFilesOf(damaged)) << "the refused file was changed";
        EXPECT_TRUE(NewCopies(damaged, after).empty()) << "moved or copied";
        if (corpusCase.expect == Expect::Refused) {
            EXPECT_EQ(NamesOf(after), NamesOf(damaged)) << "a file was made beside it";
        }
        return;
    }
    EXPECT_EQ(exitCode, 0) << run.err;
    const std::set<std::string> copies = NewCopies(damaged, after);
    if (NeedsACopy(corpusCase, damaged) || (corpusCase.expect == Expect::AnyOutcome && !copies.empty())) {
        EXPECT_FALSE(CopyHolding(damaged.at("save.db"), copies, after).empty())
            << "the original's bytes are gone after the game played on it";
    }
    RawDatabase raw(directory / "save.db", SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.Handle(), "SELECT key, type, value FROM save", -1, &row, nullptr), SQLITE_OK);
    while (sqlite3_step(row) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const SaveKeyInfo* info = key != nullptr ? FindSaveKey(key) : nullptr;
        if (info == nullptr || info->type == SaveType::Enum) continue;
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        const std::string problem = ProblemWithStoredValue(*info, type, row);
        EXPECT_EQ(problem, "") << "after play, " << key << " = " << sqlite3_column_text(row, 2) << " " << problem;
    }
    sqlite3_finalize(row);
}

// One line for the log of CI: under $TARVOKAN_TEST_TMP (set by ctest), where scripts/test finds it.
void PrintSummary(const std::string& line, const char* fileName) {
    std::printf("%s\n", line.c_str());
    const char* root = std::getenv("TARVOKAN_TEST_TMP");
    if (root != nullptr && root[0] != '\0') std::ofstream(fs::path(root) / fileName) << line << "\n";
}

TEST(DamagedSaveCorpus, EveryFileKeepsItsBytesAndEndsAsANewAMendedOrARefusedGame) {
    const test::ScratchDirectory scratch;
    Tally tally;
    std::string sizeError;
    const std::optional<std::vector<CorpusCase>> corpus = Corpus(sizeError);
    ASSERT_TRUE(corpus.has_value()) << sizeError;
    for (const CorpusCase& corpusCase : *corpus) {
        SCOPED_TRACE(corpusCase.name);
        const fs::path caseDirectory = scratch.Path() / corpusCase.name;
        const fs::path save = caseDirectory / "store" / "save.db";
        fs::create_directories(save.parent_path());
        MakeGoodSave(save);
        corpusCase.damage(save);
        const std::map<std::string, std::string> damaged = FilesIn(save.parent_path());
        ++tally.files;
        CheckOpen(corpusCase, save, tally);
        CheckPlay(corpusCase, damaged, caseDirectory / "game", tally);
        std::error_code ignored;
        fs::remove_all(caseDirectory, ignored);
    }
    PrintSummary("damaged-save corpus: " + std::to_string(tally.files) + " files, " + std::to_string(tally.setAside) +
                     " set aside, " + std::to_string(tally.mended) + " mended, " + std::to_string(tally.recovered) +
                     " recovered, " + std::to_string(tally.kept) + " kept, " + std::to_string(tally.refused) +
                     " refused; " + std::to_string(tally.originalsKept) + " of " +
                     std::to_string(tally.originalsToKeep) + " damaged originals kept byte for byte, " +
                     std::to_string(tally.originalsLost) + " lost; " + std::to_string(tally.aborts) + " aborts, " +
                     std::to_string(tally.sanitizerReports) + " sanitizer reports",
                 "damaged-save-corpus.summary");
}

// --- Outputs that alias the save ------------------------------------------------------------------------

// A run whose output names the save, one of the files kept beside it, or an input, by any path: refused
// in one line (exit 2) before anything is written, every file in the folder as it was, and the save
// then plays on as before.
struct AliasCase {
    const char* name;
    // Runs from the save's folder; SAVE stands for the save's path.
    const char* args;
};

const AliasCase kAliasCases[] = {
    {"ScreenshotOntoTheSave", "--headless --frames 2 --save SAVE --screenshot SAVE"},
    {"RecordingOntoTheSave", "--headless --frames 2 --save SAVE --record SAVE"},
    {"ScreenshotOntoTheLogNotYetThere", "--headless --frames 2 --save SAVE --screenshot save.db-wal"},
    {"ScreenshotOntoTheLockFile", "--headless --frames 2 --save SAVE --screenshot ./sub/../save.db.lock"},
    {"RecordingOntoAHardLinkOfTheSave", "--headless --frames 2 --save SAVE --record hard.db"},
    {"ScreenshotOntoALinkToTheSave", "--headless --frames 2 --save SAVE --screenshot link.db"},
    {"ScreenshotThroughALinkToNowhereMakingTheLog", "--headless --frames 2 --save SAVE --screenshot dangling.png"},
    {"ScreenshotOntoACopySetAside", "--headless --frames 2 --save SAVE --screenshot save.db.damaged-20261223T100000Z"},
    {"ScreenshotOntoAnalytics", "--headless --frames 2 --save SAVE --screenshot analytics.jsonl"},
    {"ExportOntoAHardLinkOfTheSave", "--save SAVE --export-save hard.db"},
    {"IconOntoThePlayersSave", "--write-icon data/tarvokan/save.db"},
    {"ChartOntoThePlayersSave", "simulate --hours 0.1 --strategy idle --plot data/tarvokan/save.db"},
    {"ScreenshotOntoTheRecordingReplayed", "--replay r.txt --headless --screenshot r.txt"},
    {"ChartOntoTheCsvByAnotherPath", "simulate --hours 0.1 --strategy idle --csv a.out --plot ./a.out"},
    {"ChartOntoAHardLinkOfTheCsv", "simulate --hours 0.1 --strategy idle --csv a.out --plot a-hard.out"},
    {"RecordingOntoTheScript", "--headless --frames 2 --save SAVE --script play.txt --record play.txt"},
};

// Every regular file under `directory`, by relative name, with its bytes; links by their targets.
std::map<std::string, std::string> TreeOf(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        const std::string name = fs::relative(entry.path(), directory).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = ReadFile(entry.path());
        }
    }
    return files;
}

TEST(DamagedSaveCorpus, AnOutputThatAliasesTheSaveOrAnInputIsRefusedAndEveryFileKeepsItsBytes) {
    const test::ScratchDirectory scratch;
    // A real recording, so that a replay given it would run and write its screenshot.
    const fs::path recording = scratch.Path() / "r.txt";
    const std::string record = "cd " + Quote(scratch.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                               Quote(scratch.Path() / "data") + " " + Quote(TARVOKAN_BINARY) +
                               " --headless --frames 10 --save rec.db --record r.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(record.c_str()), 0);
    int refused = 0;
    int filesKept = 0;
    int filesWatched = 0;
    for (const AliasCase& aliasCase : kAliasCases) {
        SCOPED_TRACE(aliasCase.name);
        const fs::path directory = scratch.Path() / aliasCase.name;
        const fs::path save = directory / "save.db";
        fs::create_directories(directory / "sub");
        fs::create_directories(directory / "data" / "tarvokan");
        MakeGoodSave(save);
        fs::copy_file(save, directory / "data" / "tarvokan" / "save.db");
        fs::copy_file(save, directory / "save.db.damaged-20261223T100000Z");
        fs::create_hard_link(save, directory / "hard.db");
        fs::create_symlink("save.db", directory / "link.db");
        fs::create_symlink("save.db-wal", directory / "dangling.png");
        WriteFile(directory / "a.out", "minute,gold\n");
        fs::create_hard_link(directory / "a.out", directory / "a-hard.out");
        WriteFile(directory / "play.txt", kPlay);
        fs::copy_file(recording, directory / "r.txt");
        const std::map<std::string, std::string> before = TreeOf(directory);

        std::string args = aliasCase.args;
        for (std::size_t at = args.find("SAVE"); at != std::string::npos; at = args.find("SAVE")) {
            args.replace(at, 4, Quote(save));
        }
        const fs::path err = scratch.Path() / "stderr.txt";
        const std::string command = "cd " + Quote(directory) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                                    Quote(directory / "data") + " timeout -s KILL 120 " + Quote(TARVOKAN_BINARY) +
                                    " " + args + " >/dev/null 2>" + Quote(err);
        const int status = std::system(command.c_str());
        const std::string said = ReadFile(err);
        fs::remove(err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        const std::map<std::string, std::string> after = TreeOf(directory);
        EXPECT_TRUE(after == before) << "a file changed, appeared or went: " << said;
        refused += WIFEXITED(status) && WEXITSTATUS(status) == 2 ? 1 : 0;
        for (const auto& [name, bytes] : before) {
            ++filesWatched;
            const auto found = after.find(name);
            filesKept += found != after.end() && found->second == bytes ? 1 : 0;
        }
        // The save the run named plays on from where it was (a new game would start its dinosaur at 0).
        const RunResult play = Play(directory);
        EXPECT_EQ(play.status, 0) << play.err;
        RawDatabase raw(save, SQLITE_OPEN_READONLY);
        EXPECT_GE(std::atoi(raw.Text("SELECT value FROM save WHERE key = 'IguanodoncurrentLevel'").c_str()), 4);
    }
    PrintSummary("aliasing outputs: " + std::to_string(refused) + " of " + std::to_string(std::size(kAliasCases)) +
                     " runs refused; " + std::to_string(filesKept) + " of " + std::to_string(filesWatched) +
                     " files beside them kept byte for byte",
                 "damaged-save-aliasing.summary");
}

}  // namespace
}  // namespace tarvokan::engine
