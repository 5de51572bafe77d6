/*
 * Wraps the POSIX calls the save needs: tests on paths, private folders, link resolution, durable
 * names and whole-file copies. IsDirectory and SameFile follow symbolic links, while Exists and
 * IsRegularFile judge the link itself. Both copy loops read with pread from offset 0, so they
 * neither depend on nor move the position of the descriptor they are given.
 */
#include "engine/SaveFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace tarvokan::engine::savefile {

namespace fs = std::filesystem;

// Must be called before another system call can overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const fs::path& path, off_t* size) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (size != nullptr) *size = info.st_size;
    return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    // Device and inode together identify a file, so two hard links to it compare equal; a path
    // that cannot be examined makes the answer false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool StartsWith(const fs::path& file, std::string_view prefix) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    std::array<char, 32> bytes{};
    // A prefix longer than the 32-byte buffer is answered with false.
    if (!fd.Valid() || prefix.size() > bytes.size()) return false;
    const ssize_t got = ::pread(fd.Get(), bytes.data(), prefix.size(), 0);
    return got == static_cast<ssize_t>(prefix.size()) && std::string_view(bytes.data(), prefix.size()) == prefix;
}

bool HasSidecarWithData(const fs::path& path) {
    // The -shm file is left out because it is only SQLite's index of the log, rebuilt from it when
    // needed.
    for (const char* suffix : {"-journal", "-wal"}) {
        struct stat info {};
        if (::lstat((path.string() + suffix).c_str(), &info) == 0 && info.st_size > 0) return true;
    }
    return false;
}

void RemoveWithSidecars(const fs::path& path) {
    ::unlink(path.c_str());
    for (const char* sidecar : kSidecarSuffixes) ::unlink((path.string() + sidecar).c_str());
}

bool CreatePrivateDirectories(const fs::path& directory, std::string& error) {
    if (directory.empty()) return true;
    fs::path partial;
    for (const fs::path& part : directory) {
        partial /= part;
        // Folders already there are skipped, so they keep their mode.
        if (IsDirectory(partial)) continue;
        // Another process may create the folder between the test and mkdir; that counts as success
        // if the name is now a directory.
        if (::mkdir(partial.c_str(), 0700) != 0 && !(errno == EEXIST && IsDirectory(partial))) {
            error = partial.string() + ": " + ErrnoText();
            return false;
        }
        ::chmod(partial.c_str(), 0700);
    }
    return true;
}

bool ResolveSaveLink(const fs::path& path, fs::path& file, std::string& error) {
    struct stat info {};
    // A missing path passes through unchanged, so that a new save can be made there. Only a link
    // that leads nowhere is an error.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        file = path;
        return true;
    }
    std::error_code failure;
    file = fs::canonical(path, failure);
    if (failure) {
        error = path.string() + " is a symbolic link that leads to no file (" + failure.message() + ")";
        return false;
    }
    return true;
}

void SyncDirectory(const fs::path& directory) {
    // A bare file name has an empty parent path, which means the current folder. Failures here are
    // not reported to the caller.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        // A write may take only part of the data: if 4096 of 65536 bytes go out, the loop
        // continues with the remaining 61440.
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool IsNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

bool CopyBytes(int fromFd, const fs::path& to, std::string& error) {
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const auto fail = [&](const char* doing) {
        // Saved first, because closing and unlinking below can change errno.
        const int cause = errno;
        error = std::string(IsNoRoom(cause) ? "no room for a copy: " : "") + doing + " " + to.string() + ": " +
                std::strerror(cause);
        // A valid descriptor proves that this call created the file. If creation failed, the name
        // may belong to an earlier copy and must not be unlinked.
        if (out.Valid()) {
            out.Reset();
            ::unlink(to.c_str());
        }
        return false;
    };
    if (!out.Valid()) return fail("creating");
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fromFd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("reading for");
        if (got == 0) break;
        if (!WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(got))) return fail("writing");
        offset += got;
    }
    // Synced before success is reported, since callers go on to change or remove the original.
    if (::fsync(out.Get()) != 0) return fail("syncing");
    return true;
}

// Writes at the current position of `toFd`, so a newly created file receives an exact copy.
// Syncing, and removal after a failure, are left to ReplaceAtomically.
bool AppendAll(int fromFd, int toFd) {
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fromFd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the input and gives true; a negative count is a read error and gives
        // false.
        if (got <= 0) return got == 0;
        if (!WriteAll(toFd, buffer.data(), static_cast<std::size_t>(got))) return false;
        offset += got;
    }
}

}  // namespace tarvokan::engine::savefile
