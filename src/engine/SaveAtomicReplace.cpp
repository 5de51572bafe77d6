#include "engine/SaveAtomicReplace.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/SaveTableCheck.h"
#include "engine/SaveValueCodec.h"
#include "engine/SqliteHandles.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::engine::savefile {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";

// Builds a file under a temporary name beside `path` (`fill` writes its content), syncs it, locks it,
// and renames it into place: a kill at any moment leaves the old state or the whole new file, never a
// half one. `lock` holds the new file's lock after.
template <typename Fill>
bool ReplaceAtomically(const fs::path& path, UniqueFd& lock, std::string& why, Fill fill) {
    const fs::path temp = path.string() + kNewSaveSuffix;
    RemoveWithSidecars(temp);  // what a kill during an earlier creation left
    UniqueFd fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        why = "creating " + temp.string() + ": " + ErrnoText();
        return false;
    }
    ::fchmod(fd.Get(), 0600);
    // Locked before its name is the save's, so no other copy can take the new file first.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !fill(temp, fd.Get(), why) || ::fsync(fd.Get()) != 0) {
        if (why.empty()) why = "writing " + temp.string() + ": " + ErrnoText();
        RemoveWithSidecars(temp);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = "renaming " + temp.string() + ": " + ErrnoText();
        RemoveWithSidecars(temp);
        return false;
    }
    SyncDirectory(path.parent_path());
    lock = std::move(fd);
    return true;
}

}  // namespace

bool CreateNewSave(const fs::path& path, const SaveKeySchema& schema, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [&schema](const fs::path& temp, int, std::string& error) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        const Connection db(raw);
        const std::string sql = "PRAGMA synchronous = FULL; BEGIN IMMEDIATE; " +
                                IdentityPragmas(schema, schema.formatVersion) + "; " + kCreateTable + "; COMMIT;";
        if (rc != SQLITE_OK || sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = "creating the save: " + Printable(sqlite3_errmsg(raw));
            return false;
        }
        return true;
    });
}

bool RestoreCopy(const fs::path& path, const fs::path& copy, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [&copy](const fs::path& temp, int fd, std::string& error) {
        const UniqueFd in(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.Valid() || !AppendAll(in.Get(), fd)) {
            error = "restoring " + copy.string() + " as " + temp.string() + ": " + ErrnoText();
            return false;
        }
        return true;
    });
}

bool CopyOverItself(const fs::path& path, int saveFd, UniqueFd& lock, std::string& why) {
    return ReplaceAtomically(path, lock, why, [saveFd](const fs::path& temp, int fd, std::string& error) {
        if (AppendAll(saveFd, fd)) return true;
        error = std::string(IsNoRoom(errno) ? "no room for a copy: " : "") + "writing " + temp.string() + ": " +
                ErrnoText();
        return false;
    });
}

}  // namespace tarvokan::engine::savefile
