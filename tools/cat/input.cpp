#include "tools/cat/input.h"

#include <charconv>
#include <string_view>

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tamvelor::cat {
namespace {

#ifndef _WIN32
// The descriptor a path of the program's own descriptors names: /dev/stdin, /dev/fd/N,
// /proc/self/fd/N. Opening such a path anew would fail for a pipe the shell made.
std::optional<int> inheritedDescriptor(const std::string& path) {
    if (path == "/dev/stdin")
        return 0;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(path).substr(prefix.size());
        int descriptor = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return descriptor;
    }
    return std::nullopt;
}
#endif

} // namespace

void requireRegularFile(const std::string& path) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing)
        throw InputError("нет такого файла: " + path);
    if (kind == PathKind::Folder)
        throw InputError(path + " — это папка, а не файл");
}

InputReader::InputReader(const InputSource& source)
    : m_source(source) {
    if (source.isStandardInput())
        return;
    requireRegularFile(source.path);
#ifndef _WIN32
    if (pathKind(source.path) == PathKind::Other) {
        if (const auto descriptor = inheritedDescriptor(source.path)) {
            struct stat info {};
            if (::fstat(*descriptor, &info) == 0 && !S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode)) {
                m_descriptor = *descriptor;
                return;
            }
        }
    }
#endif
    // A device or a named pipe would never end or never begin.
    m_file = InputFile::open(source.path);
    if (!m_file)
        throw InputError("не удаётся прочитать файл " + source.path);
}

InputReader::~InputReader() = default;

std::size_t InputReader::read(char* buffer, std::size_t capacity) {
    if (m_file) {
        const auto got = m_file->read(buffer, capacity);
        if (!got)
            throw InputError("не удаётся прочитать файл " + m_source.path);
        return *got;
    }
#ifndef _WIN32
    if (m_descriptor >= 0) {
        for (;;) {
            const ssize_t got = ::read(m_descriptor, buffer, capacity);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw InputError("не удаётся прочитать " + m_source.path);
        }
    }
#endif
    std::istream& in = m_source.standardInput;
    if (!in.good())
        return 0;
    in.read(buffer, static_cast<std::streamsize>(capacity));
    if (in.bad())
        throw InputError("не удаётся прочитать стандартный ввод");
    return static_cast<std::size_t>(in.gcount());
}

} // namespace tamvelor::cat
