/*
 * Opens a file, checks it through its descriptor and maps it read-only, with the mapping owned by
 * one object at a time. Open and move assignment release what is held before they take something
 * new. Pointer and size are set and cleared together, because munmap needs the same length that
 * was mapped.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tarvokan::app {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test, assigning an object to itself would unmap its data and leave it empty.
    if (this != &other) {
        Close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
    if (data_ != nullptr) munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    // O_NONBLOCK: a FIFO in a font's place is refused below instead of waited on here.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // A directory also opens read-only without an error, so the type is checked. Asking the
    // descriptor rather than the path describes the very file that was opened.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(descriptor);
        return false;
    }
    const auto bytes = static_cast<std::uintmax_t>(status.st_size);
    if (bytes == 0 || bytes > kMaxBytes) {
        error = path.string() + (bytes == 0 ? " is empty" : " is larger than " + std::to_string(kMaxBytes) + " bytes");
        ::close(descriptor);
        return false;
    }
    void* mapped = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_PRIVATE, descriptor, 0);
    // Saved at once, since the close below may overwrite errno.
    const int mapError = errno;
    // The mapping keeps the file's pages; the descriptor is no longer needed.
    ::close(descriptor);
    if (mapped == MAP_FAILED) {
        error = "cannot map " + path.string() + ": " + std::strerror(mapError);
        return false;
    }
    data_ = static_cast<const unsigned char*>(mapped);
    size_ = static_cast<std::size_t>(bytes);
    return true;
}

}  // namespace tarvokan::app
