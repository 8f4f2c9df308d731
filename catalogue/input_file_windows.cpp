#include "input_file.h"

#include "windows_api.h"

#include <algorithm>

namespace tamvelor {
namespace {

// UTF-8 to UTF-16; no value for bytes that are no UTF-8 (they could name no file).
std::optional<std::wstring> widePath(const std::string& path) {
    if (path.empty() || path.size() > 0x7fffffff)
        return std::nullopt;
    const int size = static_cast<int>(path.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length) != length)
        return std::nullopt;
    // A NUL inside would silently cut the name short.
    if (wide.find(L'\0') != std::wstring::npos)
        return std::nullopt;
    return wide;
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

bool isPathSeparator(char byte) {
    return byte == '/' || byte == '\\';
}

PathKind pathKind(const std::string& path) {
    const auto wide = widePath(path);
    if (!wide)
        return PathKind::Missing;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
                   ? PathKind::Missing
                   : PathKind::Unreadable;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    // Device names such as NUL answer with attributes too; only a disk file counts as a file.
    // Opened for no access at all, a file another program holds locked still answers.
    const HANDLE handle = ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return PathKind::File;
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    return type == FILE_TYPE_DISK ? PathKind::File : PathKind::Other;
}

std::optional<InputFile> InputFile::open(const std::string& path) {
    const auto wide = widePath(path);
    if (!wide)
        return std::nullopt;
    // Others may go on reading, writing, renaming or deleting the file while it is read, as
    // they may on Linux. A folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE handle =
        ::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) || size.QuadPart < 0) {
        ::CloseHandle(handle);
        return std::nullopt;
    }
    return InputFile(reinterpret_cast<std::intptr_t>(handle), static_cast<std::uint64_t>(size.QuadPart));
}

std::optional<std::size_t> InputFile::read(char* buffer, std::size_t capacity) {
    // ReadFile counts in 32 bits.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(handleOf(m_handle), buffer, wanted, &got, nullptr))
        return std::nullopt;
    return static_cast<std::size_t>(got);
}

std::optional<std::size_t> InputFile::readAt(char* buffer, std::size_t capacity, std::uint64_t offset) const {
    // A handle opened without FILE_FLAG_OVERLAPPED reads from the OVERLAPPED's offset and waits
    // for the bytes; threads reading their own parts need no shared position.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(handleOf(m_handle), buffer, wanted, &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? std::optional<std::size_t>(0) : std::nullopt;
    return static_cast<std::size_t>(got);
}

void InputFile::close() {
    if (m_handle != kClosed)
        ::CloseHandle(handleOf(m_handle));
    m_handle = kClosed;
}

} // namespace tamvelor
