#include "file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvelor {
namespace {

// Closes the file on every way out of the reader.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Pieces small enough to count their LFs while they are still in the cache, large enough that
// the calls cost nothing.
constexpr std::size_t kPiece = std::size_t{4} << 20;

ssize_t readSome(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

std::optional<LargeArray<char>>
readFileSnapshot(const std::string& path, const std::function<LargeArray<char>(std::uint64_t size)>& allocate,
                 const std::function<void(const char* piece, std::size_t size, std::uint64_t offset)>& piece) {
    // Non-blocking, so that a pipe of that name with no writer cannot hold the program up before
    // it is found to be no file; it changes nothing for a regular file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;

    const auto size = static_cast<std::uint64_t>(info.st_size);
    LargeArray<char> bytes = allocate(size);
    std::uint64_t got = 0;
    while (got < size) {
        const ssize_t n = readSome(file.get(), bytes.data() + got,
                                   static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - got)));
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // shortened meanwhile: what was there is the snapshot
        piece(bytes.data() + got, static_cast<std::size_t>(n), got);
        got += static_cast<std::uint64_t>(n);
    }
    // A file whose reads fail reports no size either (/proc/self/mem): one more read tells it
    // from an empty file. What that read returns belongs to a later state of the file.
    char probe;
    if (got == size && readSome(file.get(), &probe, 1) < 0)
        return std::nullopt;
    bytes.truncate(static_cast<std::size_t>(got));
    return bytes;
}

std::optional<std::vector<char>> readFileBytes(const std::string& path) {
    // Non-blocking, so that a pipe of that name with no writer cannot hold the program up before
    // it is found to be no file; it changes nothing for a regular file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;

    std::vector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        else if (got == 0)
            return bytes;
        else if (errno != EINTR)
            return std::nullopt;
    }
}

} // namespace tamvelor
