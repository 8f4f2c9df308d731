/*
 * Implements the path queries and InputFile on POSIX descriptors. Opening checks the descriptor
 * and records its size, the reads then work on that descriptor, and closing marks it as gone.
 * System failures come back as empty optionals or a PathKind, not as exceptions.
 */
#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvelor {

bool isPathSeparator(char byte) {
    return byte == '/';
}

PathKind pathKind(const std::string& path) {
    struct stat info {};
    if (path.empty())
        return PathKind::Missing;
    // ENOTDIR means a file stands where the path needs a folder, as in "a.txt/b", so nothing can
    // be there. Other errors, such as EACCES, leave that open.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unreadable;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

std::optional<InputFile> InputFile::open(const std::string& path) {
    // Non-blocking, so that a pipe with no writer is found to be no file at once; it changes
    // nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    // Asking the descriptor rather than the path checks the very file opened, even if the name was
    // given to another meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::uint64_t>(info.st_size));
}

std::optional<std::size_t> InputFile::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_handle), buffer, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // EINTR means a signal came before any byte was read, so the same call can simply be
        // repeated.
        if (errno != EINTR)
            return std::nullopt;
    }
}

std::optional<std::size_t> InputFile::readAt(char* buffer, std::size_t capacity, std::uint64_t offset) const {
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(m_handle), buffer, capacity, static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

void InputFile::close() {
    if (m_handle != kClosed)
        ::close(static_cast<int>(m_handle));
    m_handle = kClosed;
}

} // namespace tamvelor
