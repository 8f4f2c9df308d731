#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tamvelor::test {

// Windows-1251 bytes of UTF-8 text written in a test, so expectations read naturally.
std::string cp(std::string_view utf8);

// A record line of thirteen fields joined by separators, ending in LF.
std::string recordLine(std::initializer_list<std::string_view> fields);

// A fresh folder for one test, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// A path as the core takes it: the file system's bytes on Linux, UTF-8 on Windows.
std::string pathBytes(const std::filesystem::path& path);

// A name in a folder that exists but that no one can open for reading, whoever runs the test:
// a Unix-domain socket on Linux, a file held open without sharing on Windows. Gone with the
// object.
class UnopenablePath {
public:
    explicit UnopenablePath(std::filesystem::path path);
    ~UnopenablePath();
    UnopenablePath(const UnopenablePath&) = delete;
    UnopenablePath& operator=(const UnopenablePath&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::intptr_t m_handle;
};

} // namespace tamvelor::test
