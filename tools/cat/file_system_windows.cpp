/*
 * Gives the same functions through the C runtime's underscore calls, with UTF-8 text turned into
 * wide paths and back.
 */
#include "tools/cat/file_system.h"

#include "tools/cat/input.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>

namespace tamvelor::cat {

std::filesystem::path pathOf(const std::string& utf8) {
    // The char8_t string makes the path decode UTF-8; a plain char string would be read in the
    // system's code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string textOf(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string fileNameAsCompared(const std::string& name) {
    std::string compared = name;
    // Only ASCII letters fold: "A.JPG" becomes "a.jpg", while UTF-8 Cyrillic bytes stay as they
    // are.
    for (char& c : compared)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return compared;
}

int inheritedStream(const std::string& /*path*/) {
    // With -1, InputReader goes on to InputFile::open.
    return -1;
}

std::size_t readInheritedStream(int /*descriptor*/, char* /*buffer*/, std::size_t /*capacity*/,
                                const std::string& path) {
    throw InputError("не удаётся прочитать " + path);
}

int createNewFile(const std::filesystem::path& path) {
    // O_BINARY keeps "\r\n" from being written as "\r\r\n".
    return ::_wopen(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
}

long long writeToFile(int descriptor, const char* bytes, unsigned size) {
    return ::_write(descriptor, bytes, size);
}

int closeFile(int descriptor) {
    return ::_close(descriptor);
}

unsigned long processId() {
    return static_cast<unsigned long>(::_getpid());
}

} // namespace tamvelor::cat
