#pragma once

// The discs' pictures as the window finds them: covers/<StockId>.jpg, .jpeg or .png (or the same
// extension in capitals) in the folder `covers/` beside the catalogue. File names are UTF-8 on
// every system; a StockId is Windows-1251.

#include <optional>
#include <string>
#include <string_view>

namespace tamvelor::cat {

// The covers folder beside the catalogue file at `catalogPath` (a path as typed), ending in a
// separator.
std::string coversFolderBeside(const std::string& catalogPath);

// The file name without its extension that a StockId gives; none for an identifier no file may
// be named after: an empty one, "." or "..", one holding a separator, a control character (0x98
// included) or one of : * ? " < > |, and one too long for a file name.
std::optional<std::string> coverStem(std::string_view stockId);

// The extensions the window looks for, in its order of looking, with their dot.
inline constexpr std::string_view kCoverExtensions[] = {".jpg", ".jpeg", ".png", ".JPG", ".JPEG", ".PNG"};

// Whether the window looks for a picture with this extension (".jpg", ".PNG", ...).
bool isCoverExtension(std::string_view extension);

} // namespace tamvelor::cat
