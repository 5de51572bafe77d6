#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tarvokan::app {

// A whole file mapped read-only: its pages belong to the page cache, shared with every other reader and
// dropped under memory pressure, instead of a private copy on the heap. The mapping outlives the file's
// name, so a font replaced on disk by a package upgrade still reads as it was.
class MappedFile {
public:
    // Fonts are well under a megabyte; anything near this is not a font.
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024 * 1024;

    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Maps `path`, dropping any earlier mapping. False, with one line in `error` naming the file, when it
    // cannot be opened, is not a regular file, is empty or is larger than kMaxBytes.
    bool Open(const std::filesystem::path& path, std::string& error);

    bool IsOpen() const { return data_ != nullptr; }
    // Empty until Open succeeds.
    std::span<const unsigned char> Bytes() const { return {data_, size_}; }

private:
    void Close();

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;  // bytes mapped
};

}  // namespace tarvokan::app
