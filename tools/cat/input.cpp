/*
 * Gives a command its source as one run of bytes, whether standard input, an inherited descriptor
 * or a regular file. The constructor settles which by setting m_file, m_descriptor or neither, and
 * read() tests them in that order. readAt() serves regular files alone and leaves m_read as it
 * was.
 */
#include "tools/cat/input.h"

#include "tools/cat/file_system.h"

#include <algorithm>

namespace tamvelor::cat {

// Throws only for a missing path or a folder; a device or pipe passes, so the constructor can
// still look for an inherited stream.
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
    if (pathKind(source.path) == PathKind::Other) {
        m_descriptor = inheritedStream(source.path);
        if (m_descriptor >= 0)
            return;
    }
    // A device or a named pipe would never end or never begin.
    m_file = InputFile::open(source.path);
    if (!m_file)
        throw InputError("не удаётся прочитать файл " + source.path);
}

InputReader::~InputReader() = default;

std::size_t InputReader::read(char* buffer, std::size_t capacity) {
    if (m_file) {
        // The file as it was when opened, as the loader reads it: one that grows meanwhile
        // gives the catalogue it was at that moment.
        if (m_read >= m_file->sizeAtOpen())
            return 0;
        // With 10 bytes at opening and 8 read, a capacity of 4 asks for 2. Taking the minimum in
        // 64 bits keeps the cast from truncating.
        const std::uint64_t left = m_file->sizeAtOpen() - m_read;
        const auto got = m_file->read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left)));
        if (!got)
            throw InputError("не удаётся прочитать файл " + m_source.path);
        m_read += *got;
        return *got;
    }
    if (m_descriptor >= 0)
        return readInheritedStream(m_descriptor, buffer, capacity, m_source.path);
    std::istream& in = m_source.standardInput;
    if (!in.good())
        return 0;
    in.read(buffer, static_cast<std::streamsize>(capacity));
    // A short last piece sets failbit too, so only badbit counts as failure; the next call then
    // returns 0 above.
    if (in.bad())
        throw InputError("не удаётся прочитать стандартный ввод");
    return static_cast<std::size_t>(in.gcount());
}

std::size_t InputReader::readAt(char* buffer, std::size_t capacity, std::uint64_t offset) const {
    // The offset test also keeps the subtraction below from wrapping.
    if (!m_file || offset >= m_file->sizeAtOpen())
        return 0;
    const std::uint64_t left = m_file->sizeAtOpen() - offset;
    const auto got = m_file->readAt(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left)), offset);
    if (!got)
        throw InputError("не удаётся прочитать файл " + m_source.path);
    return *got;
}

} // namespace tamvelor::cat
