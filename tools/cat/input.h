#pragma once

// Where a command's catalogue comes from: a file, or a stream read to its end. "-" is the
// standard input; on POSIX systems /dev/stdin and /dev/fd/N (a shell's process substitution)
// are read from the descriptor the program was started with, whatever it is joined to.

#include "catalogue/input_file.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>

namespace tamvelor::cat {

// A file named on the command line that cannot be used; the message is Russian, UTF-8.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputSource {
    std::string path; // as typed; "-" for the standard input
    std::istream& standardInput;

    bool isStandardInput() const { return path == "-"; }
    // The path as a message names it.
    std::string displayName() const { return isStandardInput() ? "стандартный ввод" : path; }
};

// Reads a source piece by piece from its start. Throws InputError for a missing file, a
// folder, a device or a failed read.
class InputReader {
public:
    explicit InputReader(const InputSource& source);
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // Whether the source is a regular file named by its path (which the catalogue loader can
    // read by itself).
    bool isRegularFile() const { return m_file.has_value(); }
    // A regular file's size when it was opened.
    std::optional<std::uint64_t> sizeAtOpen() const {
        return m_file ? std::optional<std::uint64_t>(m_file->sizeAtOpen()) : std::nullopt;
    }
    // Up to `capacity` bytes; 0 at the end.
    std::size_t read(char* buffer, std::size_t capacity);
    // A regular file's bytes from `offset`, as read() gives them, on any thread, leaving
    // read()'s place alone.
    std::size_t readAt(char* buffer, std::size_t capacity, std::uint64_t offset) const;

private:
    const InputSource& m_source;
    std::optional<InputFile> m_file;
    std::uint64_t m_read = 0;
    int m_descriptor = -1; // an inherited descriptor, not closed here
};

// Missing files and folders get words of their own; a plain "cannot open" would leave the
// user guessing which of the two it was.
void requireRegularFile(const std::string& path);

} // namespace tamvelor::cat
