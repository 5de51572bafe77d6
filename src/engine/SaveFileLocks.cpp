/*
 * Takes the two exclusive flocks of an open, the name's first and then the save file's, and hands
 * each descriptor to the caller, since closing it gives the lock up. Neither call waits: a lock
 * held elsewhere is reported at once as busy, apart from other failures.
 */
#include "engine/SaveFileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tarvokan::engine::savefile {

namespace fs = std::filesystem;

bool TakeNameLock(const fs::path& lockPath, UniqueFd& lock, std::string& error, bool& busy) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
    } else if (errno == EEXIST) {
        // A lock file that already exists does not mean the save is in use; only the flock below
        // tells that.
        fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        error = lockPath.string() + (errno == ELOOP ? std::string(" is a symbolic link") : ": " + ErrnoText());
        return false;
    }
    lock = UniqueFd(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = lockPath.string() + " is not a regular file";
        lock.Reset();
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // This is the only write to `busy`, so the caller must start it at false.
    busy = errno == EWOULDBLOCK;
    error = lockPath.string() + ": " + ErrnoText();
    lock.Reset();
    return false;
}

Outcome LockSaveFile(const fs::path& file, UniqueFd& lock, struct stat& found, std::string& why) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        why = "opening the file: " + ErrnoText();
        return Outcome::Unwritable;
    }
    struct stat info {};
    // Checking the descriptor rather than the path means that the file examined is the one locked,
    // even if the name changes meanwhile.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Outcome::Unwritable;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        why = busy ? "its file is locked by a copy that reached it by another name" : "locking it: " + ErrnoText();
        return busy ? Outcome::Busy : Outcome::Unwritable;
    }
    // The outputs are set only on success, so a failed call leaves the caller's lock as it was.
    found = info;
    lock = std::move(fd);
    return Outcome::Ok;
}

}  // namespace tarvokan::engine::savefile
