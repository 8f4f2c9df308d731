#pragma once

// Where a disc's picture lies: `covers/<StockId>.jpg`, `.jpeg` or `.png` in the folder of the
// catalogue. The window looks there, and tamvelor-cat checks and fills the folder by the same
// rules. Paths are bytes as the core takes them (catalogue/input_file.h); file names are UTF-8
// on every system, a StockId Windows-1251.

#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

// The covers folder beside the catalogue file at `catalogPath`, ending in a separator.
std::string coversFolderOf(const std::string& catalogPath);

// The file name (without its extension) that a stock identifier gives; none for an identifier
// that no file may be named after: an empty one, ".", "..", one holding a separator, a control
// character (0x98 included, which the code page leaves without a letter) or one of
// : * ? " < > |, and one too long for a file name.
std::optional<std::string> coverFileStem(std::string_view stockId);

// The extensions looked for, with their dot, in the order of looking: cameras and scanners often
// name their files in capitals, and on Windows both spellings name one file.
inline constexpr std::string_view kCoverExtensions[] = {".jpg", ".jpeg", ".png", ".JPG", ".JPEG", ".PNG"};

bool isCoverExtension(std::string_view extension);

// Whether a picture of that extension is a PNG file (otherwise it is a JPEG).
bool isPngExtension(std::string_view extension);

} // namespace tamvelor
