/*
 * Builds the inputs of the core tests: Windows-1251 text, catalogue lines, scratch files and a
 * path that exists but refuses to be opened. Tests usually pass recordLine's UTF-8 result through
 * cp to get catalogue bytes. An UnopenablePath placed inside a TempDir must be declared after it,
 * so that its handle closes before the folder is removed.
 */
#include "test_support.h"

#include "catalogue/cp1251.h"

#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include "catalogue/windows_api.h"
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tamvelor::test {

std::string cp(std::string_view utf8) {
    auto bytes = utf8ToCp1251(utf8);
    if (!bytes)
        throw std::invalid_argument("test text has no Windows-1251 form");
    return *bytes;
}

std::string recordLine(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (auto field : fields) {
        // The flag, not line.empty(), decides on the separator, so an empty first field still
        // counts: {"", "1"} gives "&&1".
        if (!first)
            line += "&&";
        line += field;
        first = false;
    }
    return line + "\n";
}

TempDir::TempDir() {
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() / ("tamvelor-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    const auto file = m_path / name;
    // Opening truncates, so a second write to the same name replaces the content; the stream
    // closes on return, before the caller reads the file.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string pathBytes(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

#ifdef _WIN32

UnopenablePath::UnopenablePath(std::filesystem::path path)
    : m_path(std::move(path)) {
    // Share mode 0 makes every other open fail while this handle is held.
    const HANDLE handle = ::CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + m_path.string());
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

UnopenablePath::~UnopenablePath() {
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

#else

UnopenablePath::UnopenablePath(std::filesystem::path path)
    : m_path(std::move(path)) {
    // A bound socket leaves an entry in the file system that open() refuses, even for root, whom
    // permission bits would not stop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot bind a socket at " + m_path.string());
    }
    m_handle = fd;
}

UnopenablePath::~UnopenablePath() {
    ::close(static_cast<int>(m_handle));
}

#endif

} // namespace tamvelor::test
