#pragma once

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

} // namespace tamvelor::test
