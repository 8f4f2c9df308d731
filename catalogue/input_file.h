#pragma once

// The one place where the core touches the file system, one implementation per platform:
// POSIX calls on Linux (input_file_posix.cpp), the wide-character Win32 API on Windows
// (input_file_windows.cpp).
//
// Paths are bytes: on Linux the file system's own, on Windows UTF-8, turned into UTF-16 for
// the system, so that a folder named in Cyrillic opens whatever the system's code page is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tamvelor {

enum class PathKind {
    Missing,    // nothing there
    Unreadable, // it cannot be looked at (no permission to search a folder on the way)
    Folder,
    File,  // a regular file (after following links)
    Other, // a pipe, a device, a socket
};

PathKind pathKind(const std::string& path);

// Whether `byte` separates a path's folders: '/' everywhere, '\\' on Windows as well.
bool isPathSeparator(char byte);

// The folder part of `path` with its last separator ("" when the path names no folder).
inline std::string folderOf(const std::string& path) {
    std::size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1]))
        --cut;
    return path.substr(0, cut);
}

// Only a regular file counts: a folder of that name does not.
inline bool isFile(const std::string& path) {
    return pathKind(path) == PathKind::File;
}

// A regular file open for reading from its start. Closed when the object goes.
class InputFile {
public:
    // No value when the path cannot be opened or names no regular file. Opening never waits
    // for a writer, so a pipe of that name cannot hold the program up.
    static std::optional<InputFile> open(const std::string& path);

    InputFile(InputFile&& other) noexcept
        : m_handle(std::exchange(other.m_handle, kClosed))
        , m_sizeAtOpen(other.m_sizeAtOpen) {}
    InputFile& operator=(InputFile&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, kClosed);
            m_sizeAtOpen = other.m_sizeAtOpen;
        }
        return *this;
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { close(); }

    // The file's size when it was opened; the file may grow or shrink while it is read.
    std::uint64_t sizeAtOpen() const { return m_sizeAtOpen; }

    // Reads up to `capacity` bytes into `buffer`: the count read, 0 at the end of the file, no
    // value when the read fails.
    std::optional<std::size_t> read(char* buffer, std::size_t capacity);
    // The same from `offset`, leaving the file's position alone, so that several threads may
    // read their own parts of one file at once.
    std::optional<std::size_t> readAt(char* buffer, std::size_t capacity, std::uint64_t offset) const;

private:
    InputFile(std::intptr_t handle, std::uint64_t sizeAtOpen)
        : m_handle(handle)
        , m_sizeAtOpen(sizeAtOpen) {}
    void close();

    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t m_handle = kClosed; // a file descriptor, or a Win32 HANDLE
    std::uint64_t m_sizeAtOpen = 0;
};

} // namespace tamvelor
