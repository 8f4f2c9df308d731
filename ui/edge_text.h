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

// Of those, a word (letters with no blank between them) shows at most this many, and "…" after
// them. No line of any control holds a fifth of it, so the word is cut short in every control
// all the same; laid out whole, the words of a 10,000-letter run broke a line only after Qt had
// looked for their end afresh for each line, and the details page of 16 KiB of them took a third
// of a second to open.
inline constexpr std::size_t kWordDisplayLimit = 1024;

// Windows-1251 bytes as text for a control, cut after kDisplayLimit characters and each word
// after kWordDisplayLimit.
QString displayText(std::string_view cp1251);

// No value when the text holds a character the code page cannot encode.
std::optional<std::string> catalogueText(const QString& text);

} // namespace tamvelor
