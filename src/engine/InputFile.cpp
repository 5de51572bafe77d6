/*
 * Opens and reads files within the limits of an InputRule, turning each refusal into a short
 * phrase. ReadInputFile takes its descriptor from OpenInputFile, which checks type and size, then
 * counts the bytes again as they arrive, since the size may have changed.
 */
#include "engine/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tarvokan::engine {

namespace {

std::string TooLarge(const InputRule& rule) { return "is larger than " + std::to_string(rule.maxBytes) + " bytes"; }

}  // namespace

int OpenInputFile(const std::filesystem::path& file, const InputRule& rule, std::string& why) {
    // Without O_NONBLOCK the open itself would wait for a FIFO's writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (rule.followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW makes a final link fail with ELOOP; when links are followed, ELOOP means too
        // many of them, so the system's text is used.
        why = error == ELOOP && !rule.followLinks ? "is a symbolic link, not a file"
                                                  : std::string("cannot be opened: ") + std::strerror(error);
        return -1;
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so what is checked is what will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file";
        ::close(fd);
        return -1;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > rule.maxBytes) {
        why = TooLarge(rule);
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

InputText ReadInputFile(const std::filesystem::path& file, const InputRule& rule) {
    InputText result;
    const int fd = OpenInputFile(file, rule, result.why);
    if (fd < 0) return result;
    std::string text;
    std::array<char, 16384> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        // Subtracting cannot wrap, as text never exceeds maxBytes. With a limit of 10 and 8 bytes
        // held, a chunk of 3 is refused.
        if (static_cast<std::uintmax_t>(got) > rule.maxBytes - text.size()) {
            result.why = TooLarge(rule);
            ::close(fd);
            return result;
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    // Set only here, so a failed read never hands back part of a file.
    result.text = std::move(text);
    return result;
}

}  // namespace tarvokan::engine
