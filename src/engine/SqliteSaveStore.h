#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/SaveStore.h"
#include "engine/UtcTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvokan::engine {

// $XDG_DATA_HOME/tarvokan/save.db, else ~/.local/share/tarvokan/save.db; empty when neither variable
// is set.
std::filesystem::path DefaultSavePath();

class SqliteSaveStore;

struct SaveOpenResult {
    enum class Status {
        Ok,
        // The file was not a sound save of ours: it was moved aside and a fresh save (or the file as
        // found, without a journal that did not fit it) opened.
        RecoveredFromDamage,
        // Some known keys held values the game cannot use: they read as their defaults, the rest is kept,
        // and the file as it was is copied aside.
        Mended,
        Unwritable,
        Busy,
        // Written by a newer version of the game: not ours to judge, left as it is.
        Newer,
        // A file of the player's that was never a save (not SQLite, where the game has never saved):
        // left as it is, with nothing made beside it.
        NotASave,
    };
    Status status = Status::Unwritable;
    // One line for the player, already in the log; empty when the open was plain.
    std::string message;
    // Set for Ok, RecoveredFromDamage and Mended.
    std::unique_ptr<SqliteSaveStore> store;
};

// The game's save: one SQLite file, one row per key. Reads come from a copy loaded at open; writes
// mark keys dirty and Flush commits them all in one transaction, so a frame that writes nothing
// touches no SQL. Nothing in the file is changed before its bytes are kept: a file that is not a
// sound save of ours is moved aside whole, one with bad values or a journal left beside it is copied
// aside first. The file itself (not its name) is locked for as long as the store is open.
class SqliteSaveStore final : public SaveStore {
public:
    // A stored value and the game's rule for its key, looked up once.
    struct Entry {
        SaveValue value;
        std::optional<SaveKeyRule> rule;
    };
    using ValueMap = std::map<std::string, Entry, std::less<>>;

    static SaveOpenResult Open(const std::filesystem::path& path, const SaveKeySchema& schema, DebugLog& log,
                               UtcTime now);

    // What an open's checks make of a database already connected (a file, or an image in memory),
    // which they only read.
    struct TableCheck {
        enum class Verdict { Sound, Damaged, Newer, Failed };
        Verdict verdict = Verdict::Failed;
        std::string why;  // empty when sound
        // When sound: the keys loaded, each known one of its rule's type and in its range.
        ValueMap values;
        // Known keys whose stored values the game cannot use: they read as their defaults.
        std::vector<std::string> badKeys;
    };
    static TableCheck CheckTable(sqlite3* db, const SaveKeySchema& schema, DebugLog& log, UtcTime now);

    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::optional<SaveValue> Find(std::string_view key) const override;
    void Write(std::string_view key, const SaveValue& value) override;
    // Commits the dirty keys. While commits fail they stay dirty and later flushes try again; after a
    // full disk or an I/O error the tries back off to one every few seconds of frames.
    void Flush() override;
    std::int32_t FormatVersionFound() const override { return formatVersionFound_; }
    // An older file keeps its version (and a file made by hand its missing application id) until the
    // commit after this call: the game calls it once its start-up has brought the values up to date.
    void StampCurrentFormat() override;
    // The cause SQLite gave for the last failed commit (or close); empty while saving works.
    std::string_view SaveFailure() const override { return failure_; }

    // Replaces the whole table with `rows` and stamps `formatVersion` (the meaning of the rows) in one
    // transaction, once the save as it stands is kept beside it under a free name of `asideKind`
    // (`keptAt`; with `keepAside` false, none is kept). Every row is checked as a write is. On a failure
    // nothing in the save changes and `error` says why in a few words.
    bool ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& rows, std::int32_t formatVersion,
                    std::string_view asideKind, UtcTime now, bool keepAside, std::string& keptAt, std::string& error);

    // Flushes (once more, whatever the back-off), folds the write-ahead log into the file so it stands
    // alone, closes, and lets go of the locks. Returns whether every change reached the file and the
    // file was left whole without its log; the same answer on later calls.
    bool Close();

    // For tables that share the file (the notification schedule); null once closed. The store holds a
    // transaction only inside Flush, so statements run on it between frames commit on their own.
    sqlite3* Connection() { return db_; }
    // The save file itself: the path given, or the file a symbolic link there names.
    const std::filesystem::path& Path() const { return path_; }
    DebugLog& Log() const { return *log_; }
    bool IsOpen() const { return db_ != nullptr; }
    std::size_t DirtyCount() const { return dirty_.size(); }
    // Changes written that have not reached the file yet.
    bool HasUnsavedChanges() const { return !dirty_.empty(); }
    // True while the last Flush could not commit; its keys stay dirty for the next one.
    bool FlushFailing() const { return flushFailing_; }

protected:
    void Complain(std::string_view key, std::string_view what) const override;

private:
    SqliteSaveStore(std::filesystem::path path, SaveKeySchema schema, DebugLog& log, sqlite3* db, int nameLockFd,
                    int fileLockFd, ValueMap values, std::int32_t formatVersionFound, bool identityStale);

    bool AcceptsWrite(std::string_view key, const SaveValue& value, const std::optional<SaveKeyRule>& rule) const;
    void MarkDirty(ValueMap::iterator entry);
    bool CommitDirty();
    bool WriteRow(ValueMap::const_iterator entry);
    bool PrepareStatements();
    void FinalizeStatements();
    void NoteFailure(int code);
    void ReportFlushFailure();

    std::filesystem::path path_;
    SaveKeySchema schema_;
    DebugLog* log_;
    sqlite3* db_ = nullptr;
    // flock on save.db.lock: one copy of the game per path, and one creator of a new save.
    int nameLockFd_ = -1;
    // flock on the save file itself, so a copy reaching it by another name is refused too. Closed only
    // after the connection: closing a descriptor of the file would drop SQLite's own locks on it.
    int fileLockFd_ = -1;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    ValueMap values_;
    // Map iterators stay valid while the map grows, so the dirty list can point into it.
    std::vector<ValueMap::iterator> dirty_;
    bool flushFailing_ = false;
    // Empty while saving works; else SQLite's message for the last failed commit or close.
    std::string failure_;
    // SQLite's result code for failure_.
    int failureCode_ = 0;
    // Flushes still to skip before the next try after a failure; and the current length of that wait,
    // which doubles while the disk stays full.
    int flushesToSkip_ = 0;
    int retryInterval_ = 0;
    // A date-time row's text as it is bound, kept so that a save allocates nothing.
    std::string dateText_;
    // Whether Close saw every change reach the file and the log folded in.
    bool closedClean_ = true;
    // The file's user_version as the open found it (0 for a file made by hand).
    std::int32_t formatVersionFound_ = 0;
    // The file lacks our application id or has an older user_version.
    bool identityStale_ = false;
    // The next commit stamps both (StampCurrentFormat was called on a stale file).
    bool stampPending_ = false;
    // The statements that stamp our application id and this version, made once so a commit allocates nothing.
    std::string stampIdentity_;
};

}  // namespace tarvokan::engine
