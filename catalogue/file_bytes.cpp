/*
 * Reads a regular file to its end in 64 KiB chunks. The size at opening only reserves room; a read
 * of 0 bytes ends the loop, so growth or shrinkage meanwhile is tolerated.
 */
#include "file_bytes.h"

#include "input_file.h"

namespace tamvelor {

std::optional<std::vector<char>> readFileBytes(const std::string& path) {
    auto file = InputFile::open(path);
    if (!file)
        return std::nullopt;

    std::vector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(file->sizeAtOpen()));
    char chunk[1 << 16];
    for (;;) {
        const auto got = file->read(chunk, sizeof chunk);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return bytes;
        bytes.insert(bytes.end(), chunk, chunk + *got);
    }
}

} // namespace tamvelor
