#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvokan::engine {

// A file the game writes, checked whole: every write, the flush to the disk and the close. When any of
// them fails (a full disk, a file-size limit, /dev/full) Finish says why, and a regular file is removed
// rather than left cut short; a device is only reported. A file never finished is removed too.
class OutputFile {
public:
    // Bytes gathered before they go to the file: a frame's few short lines cost no system call.
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates `file` (never waiting on a FIFO without a reader). False with why in a few
    // words in `why`, without the file's name.
    bool Open(const std::filesystem::path& file, std::string& why);
    bool IsOpen() const { return fd_ >= 0; }
    // Allocates nothing once open; the first failure is kept for Finish, and later writes do nothing.
    void Write(std::string_view bytes);
    bool Failed() const { return failure_ != 0; }
    // Writes what is gathered, flushes it to the disk and closes. False with why in `why` when any byte
    // did not reach the file; the file is then removed if it is a regular one.
    bool Finish(std::string& why);

private:
    bool Drain(const char* data, std::size_t size);
    void Discard();

    std::filesystem::path path_;
    int fd_ = -1;
    bool regular_ = false;
    // The first errno that stopped the writes, or 0.
    int failure_ = 0;
    std::string buffer_;  // capacity kBufferBytes from Open on
};

// `bytes` as the whole of `file`, checked as OutputFile checks it.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// Writes `bytes` whole under a fresh name beside `file`, made with O_EXCL (so no file or link planted
// there is followed) and readable by its owner only, then renames it onto `file`: a crash leaves the
// old file or the new one, never half of either, and nothing but the new file's name changes.
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why);

}  // namespace tarvokan::engine
