#include "test_support.h"

#include "catalogue/cp1251.h"

#include <fstream>
#include <random>
#include <stdexcept>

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
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    const auto file = m_path / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace tamvelor::test
