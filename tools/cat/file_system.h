#pragma once

// What the tool asks of the file system where systems differ, one implementation per platform
// (file_system_posix.cpp, file_system_windows.cpp), chosen by the build.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tamvelor::cat {

// Paths are UTF-8 on every system, as the command line gives them.
std::filesystem::path pathOf(const std::string& utf8);
std::string textOf(const std::filesystem::path& path);
// A file name (UTF-8) as the file system compares names: Windows does not tell capitals from
// small letters, at least in ASCII.
std::string fileNameAsCompared(const std::string& name);

// The descriptor a path of the program's own descriptors names (/dev/stdin, /dev/fd/N,
// /proc/self/fd/N) where it is a stream, not a device: opening such a path anew would fail for
// a pipe the shell made. -1 for any other path, and always on Windows, which has no such paths.
int inheritedStream(const std::string& path);
// Up to `capacity` bytes from such a descriptor, 0 at its end; throws InputError naming `path`.
std::size_t readInheritedStream(int descriptor, char* buffer, std::size_t capacity, const std::string& path);

// A descriptor that writes bytes as they are (no line ends turned into CR LF) to a file that did
// not exist; -1 with errno set otherwise.
int createNewFile(const std::filesystem::path& path);
// What write(2) returns: the bytes written, or -1 with errno set.
long long writeToFile(int descriptor, const char* bytes, unsigned size);
// 0, or -1 with errno set.
int closeFile(int descriptor);
// This process's identifier, which keeps temporary names of concurrent runs apart.
unsigned long processId();

} // namespace tamvelor::cat
