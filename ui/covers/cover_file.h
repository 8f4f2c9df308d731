#pragma once

// Where a disc's picture lies, and reading it: `covers/<StockId>.jpg`, `.jpeg` or `.png` in the
// folder of the catalogue in use. Paths are bytes as the core takes them (catalogue/input_file.h):
// the file system's own on Linux, UTF-8 on Windows, where files open through the wide-character API.

#include "ui/jpeg/cover_decoder.h" // CoverFormat

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

// The covers folder beside the catalogue file at `catalogPath`, ending in a separator.
std::string coversFolderOf(const std::string& catalogPath);

// The file name (without its extension) that a stock identifier, Windows-1251 bytes, gives; none
// for an identifier that no file may be named after: an empty one, ".", "..", one holding a
// separator, a control character (0x98 included, which the code page leaves without a letter)
// or one of : * ? " < > |, and one too long for a file name.
std::optional<std::string> coverFileStem(std::string_view stockId);

struct CoverBytes {
    std::string bytes;
    CoverFormat format = CoverFormat::Jpeg;
};

// The largest picture file read; a larger one shows no picture.
constexpr std::uint64_t kMaxCoverFileBytes = 64ull * 1024 * 1024;

// The picture of `stockId` in `coversFolder`: the first of <stem>.jpg, <stem>.jpeg and <stem>.png
// (then the same in capitals) that opens as a regular file, read whole; its extension names its
// format. None when no such file
// opens, or it cannot be read, or it is larger than `limit`. A folder, a pipe, a device or a link
// to nothing of that name is no picture, and opening never waits for a pipe's writer.
std::optional<CoverBytes> readCover(const std::string& coversFolder, std::string_view stockId,
                                    std::uint64_t limit = kMaxCoverFileBytes);

} // namespace tamvelor
