#include "ui/covers/cover_file.h"

#include "catalogue/cp1251.h"
#include "catalogue/input_file.h"

#include <algorithm>
#include <array>

namespace tamvelor {
namespace {

// The longest name most file systems hold, in bytes (UTF-8 on Windows as well: its 255 UTF-16
// units hold at least this many bytes' worth of these letters).
constexpr std::size_t kMaxFileNameBytes = 255;

bool forbiddenInFileName(char32_t letter) {
    if (letter < 0x20 || letter == 0x7F || (letter >= 0x80 && letter <= 0x9F))
        return true;
    switch (letter) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

bool isSeparator(char letter) {
#ifdef _WIN32
    return letter == '/' || letter == '\\';
#else
    return letter == '/';
#endif
}

struct Candidate {
    const char* extension;
    CoverFormat format;
};
// Cameras and scanners often name their files in capitals; on Windows both spellings name one file.
constexpr std::array<Candidate, 6> kCandidates = {{
    {".jpg", CoverFormat::Jpeg},
    {".jpeg", CoverFormat::Jpeg},
    {".png", CoverFormat::Png},
    {".JPG", CoverFormat::Jpeg},
    {".JPEG", CoverFormat::Jpeg},
    {".PNG", CoverFormat::Png},
}};

// Reads the whole file; none when a read fails or the file holds more than `limit` bytes (it may
// have grown since it was opened).
std::optional<std::string> readWhole(InputFile& file, std::uint64_t limit) {
    if (file.sizeAtOpen() > limit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(file.sizeAtOpen()) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return std::nullopt;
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

std::string coversFolderOf(const std::string& catalogPath) {
    std::size_t cut = catalogPath.size();
    while (cut > 0 && !isSeparator(catalogPath[cut - 1]))
        --cut;
    return catalogPath.substr(0, cut) + "covers/";
}

std::optional<std::string> coverFileStem(std::string_view stockId) {
    if (stockId.empty() || stockId == "." || stockId == "..")
        return std::nullopt;
    for (const char byte : stockId)
        if (forbiddenInFileName(decodeCp1251(static_cast<unsigned char>(byte))))
            return std::nullopt;
    // Names are UTF-8 on both systems: on Linux by the desktop's convention, on Windows because the
    // core's paths are.
    std::string stem = cp1251ToUtf8(stockId);
    if (stem.size() + std::string_view(".jpeg").size() > kMaxFileNameBytes)
        return std::nullopt;
    return stem;
}

std::optional<CoverBytes> readCover(const std::string& coversFolder, std::string_view stockId, std::uint64_t limit) {
    const auto stem = coverFileStem(stockId);
    if (!stem)
        return std::nullopt;
    for (const Candidate& candidate : kCandidates) {
        auto file = InputFile::open(coversFolder + *stem + candidate.extension);
        if (!file)
            continue;
        auto bytes = readWhole(*file, limit);
        if (!bytes)
            return std::nullopt;
        return CoverBytes{std::move(*bytes), candidate.format};
    }
    return std::nullopt;
}

} // namespace tamvelor
