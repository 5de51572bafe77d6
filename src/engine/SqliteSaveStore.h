#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/SaveStore.h"
#include "engine/UtcTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvokan::engine {

// What the game says about one of its keys: the type it must have and, for an enumeration, the range
// of values it may hold.
struct SaveKeyRule {
    SaveType type;
    std::int32_t minEnum = 0;
    std::int32_t maxEnum = 0;
};

// Answers for a key the game knows; keys it does not know get nullopt and are kept as found.
using SaveKeySchema = std::function<std::optional<SaveKeyRule>(std::string_view key)>;

// $XDG_DATA_HOME/tarvokan/save.db, else ~/.local/share/tarvokan/save.db; empty when neither variable
// is set.
std::filesystem::path DefaultSavePath();

class SqliteSaveStore;

struct SaveOpenResult {
    enum class Status { Ok, RecoveredFromDamage, Unwritable, Busy };
    Status status = Status::Unwritable;
    // One line for the player or the log; empty when the open was plain.
    std::string message;
    // Set for Ok and RecoveredFromDamage.
    std::unique_ptr<SqliteSaveStore> store;
};

// The game's save: one SQLite file, one row per key. Reads come from a copy loaded at open; writes
// mark keys dirty and Flush commits them all in one transaction, so a frame that writes nothing
// touches no SQL. A file that fails any check at open is moved aside, never overwritten.
class SqliteSaveStore final : public SaveStore {
public:
    static constexpr std::int32_t kApplicationId = 0x5441524B;  // 'TARK'
    static constexpr std::int32_t kUserVersion = kSaveFormatVersion;

    static SaveOpenResult Open(const std::filesystem::path& path, const SaveKeySchema& schema, DebugLog& log,
                               UtcTime now);

    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::optional<SaveValue> Find(std::string_view key) const override;
    void Write(std::string_view key, const SaveValue& value) override;
    void Flush() override;
    std::int32_t FormatVersionFound() const override { return formatVersionFound_; }

    // Flushes, folds the write-ahead log into the file so it stands alone, and closes. Idempotent.
    void Close();

    // For tables that share the file (the notification schedule); null once closed. The store holds a
    // transaction only inside Flush, so statements run on it between frames commit on their own.
    sqlite3* Connection() { return db_; }
    const std::filesystem::path& Path() const { return path_; }
    DebugLog& Log() const { return *log_; }
    bool IsOpen() const { return db_ != nullptr; }
    std::size_t DirtyCount() const { return dirty_.size(); }
    // True while the last Flush could not commit; its keys stay dirty for the next one.
    bool FlushFailing() const { return flushFailing_; }

protected:
    void Complain(std::string_view key, std::string_view what) const override;

private:
    using ValueMap = std::map<std::string, SaveValue, std::less<>>;

    SqliteSaveStore(std::filesystem::path path, SaveKeySchema schema, DebugLog& log, sqlite3* db, int lockFd,
                    ValueMap values, std::int32_t formatVersionFound);

    bool AcceptsWrite(std::string_view key, const SaveValue& value, ValueMap::const_iterator existing) const;
    void MarkDirty(ValueMap::iterator entry);
    bool CommitDirty();
    bool WriteRow(ValueMap::const_iterator entry);
    bool PrepareStatements();
    void FinalizeStatements();
    void ReportFlushFailure();

    std::filesystem::path path_;
    SaveKeySchema schema_;
    DebugLog* log_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    ValueMap values_;
    // Map iterators stay valid while the map grows, so the dirty list can point into it.
    std::vector<ValueMap::iterator> dirty_;
    bool flushFailing_ = false;
    // The file's user_version before this open stamped it (0 for a file made by hand).
    std::int32_t formatVersionFound_ = kUserVersion;
};

}  // namespace tarvokan::engine
