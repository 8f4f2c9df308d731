#include "catalogue/cover_names.h"

#include "catalogue/cp1251.h"
#include "catalogue/input_file.h"

#include <algorithm>

namespace tamvelor {
namespace {

// The longest name most file systems hold, in bytes (UTF-8 on Windows as well: its 255 UTF-16
// units hold at least this many bytes' worth of these letters).
constexpr std::size_t kMaxFileNameBytes = 255;

bool forbiddenInFileName(char32_t letter) {
    if (letter < 0x20 || letter == 0x7F || (letter >= 0x80 && letter <= 0x9F))
        return true;
    return std::u32string_view(U"/\\:*?\"<>|").find(letter) != std::u32string_view::npos;
}

} // namespace

std::string coversFolderOf(const std::string& catalogPath) {
    return folderOf(catalogPath) + "covers/";
}

std::optional<std::string> coverFileStem(std::string_view stockId) {
    if (stockId.empty() || stockId == "." || stockId == "..")
        return std::nullopt;
    for (const char byte : stockId)
        if (forbiddenInFileName(decodeCp1251(static_cast<unsigned char>(byte))))
            return std::nullopt;
    std::string stem = cp1251ToUtf8(stockId);
    if (stem.size() + std::string_view(".jpeg").size() > kMaxFileNameBytes)
        return std::nullopt;
    return stem;
}

bool isCoverExtension(std::string_view extension) {
    return std::find(std::begin(kCoverExtensions), std::end(kCoverExtensions), extension) != std::end(kCoverExtensions);
}

bool isPngExtension(std::string_view extension) {
    return extension == ".png" || extension == ".PNG";
}

} // namespace tamvelor
