#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

// The save's file on disk, below SQLite: descriptors, sidecars, folders, whole copies of bytes.
//
// While SQLite has the save open, no other descriptor of it is opened and closed in this process:
// closing one would drop every POSIX lock the process holds on the file, SQLite's included. The store's
// own descriptor (for its flock) is opened before SQLite opens the file and closed after SQLite closes
// it, and the copies read through it.
namespace tarvokan::engine::savefile {

inline constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

std::string ErrnoText();
bool IsDirectory(const std::filesystem::path& path);
// Whether anything (a link included, not followed) has the name.
bool Exists(const std::filesystem::path& path);
// Whether the path names a regular file (not through a link); its size in `size` when asked.
bool IsRegularFile(const std::filesystem::path& path, off_t* size = nullptr);
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// Whether the file's first bytes are `prefix`; false when it cannot be read.
bool StartsWith(const std::filesystem::path& file, std::string_view prefix);

// Whether a journal or write-ahead log with something in it lies beside the save.
bool HasSidecarWithData(const std::filesystem::path& path);
void RemoveWithSidecars(const std::filesystem::path& path);

// Creates every missing folder on the way, private to the player.
bool CreatePrivateDirectories(const std::filesystem::path& directory, std::string& error);

// The save file a path names: the path itself, or the file a symbolic link there leads to. SQLite
// keeps its journal beside that file, so the lock and the copies go there too.
bool ResolveSaveLink(const std::filesystem::path& path, std::filesystem::path& file, std::string& error);

// Makes the names made or removed in the folder durable.
void SyncDirectory(const std::filesystem::path& directory);

bool WriteAll(int fd, const char* data, std::size_t size);
// A write that failed for want of space (a full disk, a quota, a file-size limit).
bool IsNoRoom(int error);

// Copies every byte of an open file into a new file `to` (never replacing one) and syncs it. A copy
// that fails is removed: half a copy keeps nothing and takes the room the next try needs.
bool CopyBytes(int fromFd, const std::filesystem::path& to, std::string& error);
// Every byte of one open file after the end of another; false (errno set) when a read or write fails.
bool AppendAll(int fromFd, int toFd);

}  // namespace tarvokan::engine::savefile
