#include "file_bytes.h"

#include "input_file.h"

#include <algorithm>

namespace tamvelor {
namespace {

// Pieces small enough to count their LFs while they are still in the cache, large enough that
// the calls cost nothing.
constexpr std::size_t kPiece = std::size_t{4} << 20;

} // namespace

std::optional<LargeArray<char>>
readFileSnapshot(const std::string& path, const std::function<LargeArray<char>(std::uint64_t size)>& allocate,
                 const std::function<void(const char* piece, std::size_t size, std::uint64_t offset)>& piece) {
    auto file = InputFile::open(path);
    if (!file)
        return std::nullopt;

    const std::uint64_t size = file->sizeAtOpen();
    LargeArray<char> bytes = allocate(size);
    std::uint64_t got = 0;
    while (got < size) {
        const auto n =
            file->read(bytes.data() + got, static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - got)));
        if (!n)
            return std::nullopt;
        if (*n == 0)
            break; // shortened meanwhile: what was there is the snapshot
        piece(bytes.data() + got, *n, got);
        got += *n;
    }
    // A file whose reads fail reports no size either (/proc/self/mem): one more read tells it
    // from an empty file. What that read returns belongs to a later state of the file.
    char probe;
    if (got == size && !file->read(&probe, 1))
        return std::nullopt;
    bytes.truncate(static_cast<std::size_t>(got));
    return bytes;
}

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
