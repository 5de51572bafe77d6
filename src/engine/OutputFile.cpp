#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarvokan::engine {

namespace {

// Writes all of it, or the errno that stopped it (a write that takes nothing counts as a full disk).
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return ENOSPC;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::filesystem::path& file, std::string& why) {
    Discard();
    path_ = file;
    failure_ = 0;
    // O_NONBLOCK only so that a FIFO with no reader fails at once instead of waiting for one.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    const int status = ::fcntl(fd_, F_GETFL);
    if (status >= 0) ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    return true;
}

bool OutputFile::Drain(const char* data, std::size_t size) {
    if (failure_ == 0) failure_ = WriteAll(fd_, data, size);
    return failure_ == 0;
}

void OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0 || failure_ != 0) return;
    if (bytes.size() > kBufferBytes - buffer_.size()) {
        if (!Drain(buffer_.data(), buffer_.size())) return;
        buffer_.clear();
        if (bytes.size() >= kBufferBytes) {
            Drain(bytes.data(), bytes.size());
            return;
        }
    }
    buffer_.append(bytes);
}

bool OutputFile::Finish(std::string& why) {
    if (fd_ < 0) {
        why = "the file was never opened";
        return false;
    }
    Drain(buffer_.data(), buffer_.size());
    buffer_.clear();
    // A device has nothing to flush (fsync says EINVAL); a regular file's last blocks may fail only here.
    if (failure_ == 0 && regular_ && ::fsync(fd_) != 0) failure_ = errno;
    if (::close(fd_) != 0 && failure_ == 0) failure_ = errno;
    fd_ = -1;
    if (failure_ == 0) return true;
    why = std::strerror(failure_);
    if (regular_) ::unlink(path_.c_str());
    return false;
}

void OutputFile::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (regular_) ::unlink(path_.c_str());
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    OutputFile output;
    if (!output.Open(file, why)) return false;
    output.Write(bytes);
    return output.Finish(why);
}

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    std::string temp = file.string() + ".XXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL and mode 0600.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int failure = WriteAll(fd, bytes.data(), bytes.size());
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), file.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        why = std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace tarvokan::engine
