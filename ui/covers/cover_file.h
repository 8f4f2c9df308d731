#pragma once

// Reading a disc's picture: `covers/<StockId>.jpg`, `.jpeg` or `.png` in the folder of the
// catalogue in use (catalogue/cover_names.h). Paths are bytes as the core takes them (catalogue/input_file.h):
// the file system's own on Linux, UTF-8 on Windows, where files open through the wide-character API.

#include "catalogue/cover_names.h"
#include "ui/jpeg/cover_decoder.h" // CoverFormat

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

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
