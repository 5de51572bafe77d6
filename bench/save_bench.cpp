// What one global save costs: the whole key table through the store (one transaction), against bare
// SQLite writing the same rows one autocommit each, and bare SQLite in one transaction. All on a real
// file with WAL and synchronous=FULL, so the fsyncs are counted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "engine/DebugLog.h"
#include "engine/SqliteSaveStore.h"

namespace {

using tarvokan::engine::DebugLog;
using tarvokan::engine::FormatIso8601;
using tarvokan::engine::SaveKeyRule;
using tarvokan::engine::SaveOpenResult;
using tarvokan::engine::SaveType;
using tarvokan::engine::SqliteSaveStore;
using tarvokan::engine::UtcTime;
namespace fs = std::filesystem;

// Enum values are taken modulo this, so they run from 0 to 39. The store's rule for enum keys
// takes its upper bound from the same constant, so the two stay in step.
constexpr std::int32_t kTutorialSteps = 40;
constexpr std::int64_t kBaseMillis = 1'798'020'000'000;

// Owns its name. WriteAll lends that text to SQLite without a copy, so the key list has to outlive
// the write.
struct BenchKey {
    std::string name;
    SaveType type;
};

// The game's whole key table.
std::vector<BenchKey> GameKeys() {
    std::vector<BenchKey> keys;
    for (const tarvokan::SaveKeyInfo& info : tarvokan::AllSaveKeys()) keys.push_back({info.key, info.type});
    return keys;
}

// Values that differ from one round to the next, so every key really changes.
std::int64_t IntegerFor(SaveType type, std::int64_t round, std::size_t index) {
    // Rounds count up from 0, so no remainder is negative: round 41 gives true for a Bool and step
    // 1 for an Enum. Those two and DateTime ignore the index, so keys of one such type share a
    // value within a round. Int keys take the default: round 3 at index 2 gives 5.
    switch (type) {
        case SaveType::Bool:
            return round % 2;
        case SaveType::Enum:
            return round % kTutorialSteps;
        case SaveType::DateTime:
            return kBaseMillis + round;
        default:
            return round + static_cast<std::int64_t>(index);
    }
}

double RealFor(SaveType type, std::int64_t round, std::size_t index) {
    const double value = static_cast<double>(round) * 1.25 + static_cast<double>(index);
    // Narrowing to float and back gives bare SQLite the same number that the store's SetFloat
    // receives. Round 3 at index 2 gives 3.75 + 2 = 5.75, which a float holds exactly.
    return type == SaveType::Float ? static_cast<double>(static_cast<float>(value)) : value;
}

bool IsReal(SaveType type) { return type == SaveType::Float || type == SaveType::Double; }

// A directory of this benchmark's own, removed at the end.
class BenchDirectory {
public:
    explicit BenchDirectory(const char* name) {
        const char* root = std::getenv("TARVOKAN_TEST_TMP");
        const fs::path base = root != nullptr && root[0] != '\0' ? fs::path(root) : fs::temp_directory_path();
        // The benchmark's name and the process id keep benchmarks and parallel runs apart.
        // Clearing the path first means leftovers under a reused id cannot turn the first inserts
        // into updates.
        path_ = base / ("tarvokan-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDirectory() {
        // The error_code overload does not throw for a filesystem error; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // In WAL mode SQLite keeps its side files next to this one, which is why the whole directory
    // is removed and not just the database.
    fs::path SavePath() const { return path_ / "save.db"; }

private:
    fs::path path_;
};

// A key's position feeds its value, so both this and WriteAll must walk the same list in the same
// order to write matching data. Callers follow it with Flush to complete a save.
void SetAll(SqliteSaveStore& store, const std::vector<BenchKey>& keys, std::int64_t round) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const BenchKey& key = keys[i];
        switch (key.type) {
            case SaveType::Bool:
                store.SetBool(key.name, IntegerFor(key.type, round, i) != 0);
                break;
            case SaveType::Int:
                store.SetInt(key.name, static_cast<std::int32_t>(IntegerFor(key.type, round, i)));
                break;
            case SaveType::Enum:
                store.SetEnum(key.name, static_cast<std::int32_t>(IntegerFor(key.type, round, i)));
                break;
            case SaveType::Float:
                store.SetFloat(key.name, static_cast<float>(RealFor(key.type, round, i)));
                break;
            case SaveType::Double:
                store.SetDouble(key.name, RealFor(key.type, round, i));
                break;
            case SaveType::DateTime:
                store.SetDateTime(key.name, UtcTime{IntegerFor(key.type, round, i)});
                break;
        }
    }
}

void BM_StoreGlobalSave(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the store in `opened` has let go of its
    // file.
    const BenchDirectory directory("store");
    const std::vector<BenchKey> keys = GameKeys();
    // The transparent comparator lets the rule look up a string_view without building a string.
    // The rule holds this map by reference, so the map must outlive the store.
    std::map<std::string, SaveType, std::less<>> types;
    for (const BenchKey& key : keys) types.emplace(key.name, key.type);
    const auto rule = [&types](std::string_view key) -> std::optional<SaveKeyRule> {
        const auto it = types.find(key);
        if (it == types.end()) return std::nullopt;
        // Only the step has a range here: the other values are the benchmark's own, not the game's.
        if (it->second == SaveType::Enum) return SaveKeyRule{it->second, 0, kTutorialSteps - 1};
        return SaveKeyRule{it->second};
    };
    DebugLog log;
    const tarvokan::engine::SaveKeySchema schema{tarvokan::kSaveApplicationId, tarvokan::kSaveFormatVersion, rule};
    SaveOpenResult opened = SqliteSaveStore::Open(directory.SavePath(), schema, log, UtcTime{kBaseMillis});
    if (opened.status != SaveOpenResult::Status::Ok) {
        state.SkipWithError(opened.message.c_str());
        return;
    }
    SqliteSaveStore& store = *opened.store;
    std::int64_t round = 0;
    // Round 0 inserts every row before timing starts, so the timed rounds, from 1 on, only update
    // existing rows.
    SetAll(store, keys, round++);
    store.Flush();
    for (auto _ : state) {
        SetAll(store, keys, round++);
        store.Flush();
    }
    // A run in which a flush failed or anything was logged is reported as an error, since its time
    // would not be that of a full save.
    if (store.FlushFailing() || !log.Lines().empty()) state.SkipWithError("the store complained");
    state.counters["keys"] = static_cast<double>(keys.size());
}

// Bare SQLite on the same table, the same settings and the same upsert.
class BareSave {
public:
    explicit BareSave(const fs::path& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The table must exist before the upsert is prepared, because preparing resolves its name.
        // A failed open or create therefore shows up as ok_ being false.
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)",
                     nullptr, nullptr, nullptr);
        ok_ = sqlite3_prepare_v2(db_,
                                 "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                 -1, &upsert_, nullptr) == SQLITE_OK;
    }
    ~BareSave() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    // A copy would finalize the same statement and close the same connection twice.
    BareSave(const BareSave&) = delete;
    BareSave& operator=(const BareSave&) = delete;

    bool Ok() const { return ok_; }
    // Once ok_ is false it stays false and later statements are skipped, so one check after the
    // loop covers every round.
    void Execute(const char* sql) { ok_ = ok_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    void WriteAll(const std::vector<BenchKey>& keys, std::int64_t round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const BenchKey& key = keys[i];
            const std::string_view typeName = tarvokan::engine::SaveTypeName(key.type);
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, which works because
            // the key list stays unchanged until the step has run.
            sqlite3_bind_text(upsert_, 1, key.name.data(), static_cast<int>(key.name.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_STATIC);
            if (key.type == SaveType::DateTime) {
                const std::string text = FormatIso8601(UtcTime{IntegerFor(key.type, round, i)});
                // The formatted text dies at the end of this block, before the step reads it, so
                // SQLite has to take its own copy.
                sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            } else if (IsReal(key.type)) {
                sqlite3_bind_double(upsert_, 3, RealFor(key.type, round, i));
            } else {
                sqlite3_bind_int64(upsert_, 3, IntegerFor(key.type, round, i));
            }
            ok_ = ok_ && sqlite3_step(upsert_) == SQLITE_DONE;
            // A stepped statement must be reset before it can be bound again for the next key.
            sqlite3_reset(upsert_);
        }
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

void BM_BareAutocommitEach(benchmark::State& state) {
    const BenchDirectory directory("autocommit");
    const std::vector<BenchKey> keys = GameKeys();
    BareSave save(directory.SavePath());
    std::int64_t round = 0;
    save.WriteAll(keys, round++);
    // With no BEGIN around it, each step commits on its own, so a round pays for as many commits
    // as there are keys.
    for (auto _ : state) save.WriteAll(keys, round++);
    if (!save.Ok()) state.SkipWithError("bare SQLite failed");
}

void BM_BareOneTransaction(benchmark::State& state) {
    const BenchDirectory directory("transaction");
    const std::vector<BenchKey> keys = GameKeys();
    BareSave save(directory.SavePath());
    std::int64_t round = 0;
    save.WriteAll(keys, round++);
    for (auto _ : state) {
        // Every upsert of the round joins this transaction, leaving a single commit to wait for at
        // COMMIT.
        save.Execute("BEGIN IMMEDIATE");
        save.WriteAll(keys, round++);
        save.Execute("COMMIT");
    }
    if (!save.Ok()) state.SkipWithError("bare SQLite failed");
}

// The work is waiting for the disk, so wall-clock time is the measure.
BENCHMARK(BM_StoreGlobalSave)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Real time also decides how many iterations run; CPU time would barely advance during the syncs
// and would ask for far too many.
BENCHMARK(BM_BareAutocommitEach)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareOneTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
