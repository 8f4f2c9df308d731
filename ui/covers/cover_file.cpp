/*
 * Finds a disc's picture by trying each known extension on the stem made from its stock id, and
 * reads the first file that opens into memory. The size is judged both at opening and while
 * reading, so the limit holds for a growing file too.
 */
#include "ui/covers/cover_file.h"

#include "catalogue/input_file.h"

#include <algorithm>
#include <array>

namespace tamvelor {
namespace {

// Reads the whole file; none when a read fails or the file holds more than `limit` bytes (it may
// have grown since it was opened).
std::optional<std::string> readWhole(InputFile& file, std::uint64_t limit) {
    if (file.sizeAtOpen() > limit)
        return std::nullopt;
    // The spare byte lets the read that meets the end of the file run without enlarging the
    // buffer.
    std::string bytes(static_cast<std::size_t>(file.sizeAtOpen()) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return std::nullopt;
            // Stops at one byte past the limit, enough to prove excess: with a limit of 100, a
            // file of 60 grown to 200 fills 61, then 101 bytes, and is refused.
            bytes.resize(std::min<std::uint64_t>(bytes.size() * 2, limit + 1));
        }
        const auto got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        filled += *got;
    }
    if (filled > limit)
        return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

} // namespace

std::optional<CoverBytes> readCover(const std::string& coversFolder, std::string_view stockId, std::uint64_t limit) {
    const auto stem = coverFileStem(stockId);
    if (!stem)
        return std::nullopt;
    for (const std::string_view extension : kCoverExtensions) {
        auto file = InputFile::open(coversFolder + *stem + std::string(extension));
        if (!file)
            continue;
        auto bytes = readWhole(*file, limit);
        // The first file that opens decides: a .jpg over the limit means no picture, even with a
        // good .png beside it.
        if (!bytes)
            return std::nullopt;
        return CoverBytes{std::move(*bytes), isPngExtension(extension) ? CoverFormat::Png : CoverFormat::Jpeg};
    }
    return std::nullopt;
}

} // namespace tamvelor
