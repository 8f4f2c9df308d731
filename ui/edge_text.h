#pragma once

// Where catalogue bytes meet the window's text: Windows-1251 becomes QString only here.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

// A control shows at most this many characters of a catalogue field, and "…" after them: a field
// of megabytes, or a word of thousands of letters, would otherwise take seconds or minutes to lay
// out (even 64 KiB of 10,000-letter words kept the details page half a second). Only the display
// is cut; the catalogue, the filter and tamvelor-cat keep every byte.
inline constexpr std::size_t kDisplayLimit = 16 * 1024;

// Windows-1251 bytes as text for a control, cut after kDisplayLimit characters.
QString displayText(std::string_view cp1251);

// No value when the text holds a character the code page cannot encode.
std::optional<std::string> catalogueText(const QString& text);

} // namespace tamvelor
