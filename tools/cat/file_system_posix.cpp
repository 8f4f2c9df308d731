/*
 * Serves paths, inherited descriptors and new files through plain POSIX calls, with path bytes
 * passed on unchanged. For a path of kind Other, InputReader asks inheritedStream for a descriptor
 * and, unless it gets -1, reads it through readInheritedStream until that returns 0.
 */
#include "tools/cat/file_system.h"

#include "tools/cat/input.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvelor::cat {
namespace {

std::optional<int> namedDescriptor(const std::string& path) {
    if (path == "/dev/stdin")
        return 0;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(path).substr(prefix.size());
        int descriptor = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
        // The number must fill the whole rest: "/dev/fd/3" gives 3, "/dev/fd/3x" nothing.
        // from_chars also takes a minus sign, so "/dev/fd/-1" gives -1, which fstat then refuses.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return descriptor;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string textOf(const std::filesystem::path& path) {
    return path.string();
}

std::string fileNameAsCompared(const std::string& name) {
    return name;
}

int inheritedStream(const std::string& path) {
    const auto descriptor = namedDescriptor(path);
    struct stat info {};
    // A closed descriptor fails fstat; a terminal is a character device and gives -1, while pipes
    // pass.
    if (descriptor && ::fstat(*descriptor, &info) == 0 && !S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode))
        return *descriptor;
    return -1;
}

std::size_t readInheritedStream(int descriptor, char* buffer, std::size_t capacity, const std::string& path) {
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A signal can interrupt read before any byte arrives; that is no failure, so the call is
        // repeated.
        if (errno != EINTR)
            throw InputError("не удаётся прочитать " + path);
    }
}

int createNewFile(const std::filesystem::path& path) {
    // O_EXCL fails if the name exists, so no existing file is opened.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
}

long long writeToFile(int descriptor, const char* bytes, unsigned size) {
    return ::write(descriptor, bytes, size);
}

int closeFile(int descriptor) {
    return ::close(descriptor);
}

unsigned long processId() {
    return static_cast<unsigned long>(::getpid());
}

} // namespace tamvelor::cat
