#pragma once

// Text from a catalogue or a vocabulary file on its way to a terminal. A crafted file must not
// clear the screen, retitle the terminal or hide a finding, so the control bytes are shown, not sent.

#include <cstddef>
#include <string>
#include <string_view>

namespace tamvelor::cat {

// A quoted field is cut after this many characters: enough to recognise it, not a whole description.
inline constexpr std::size_t kQuotedChars = 300;

// Windows-1251 bytes as UTF-8, the control bytes (below 0x20, DEL, and 0x98, which would become the
// control character U+0098) written as \xNN.
std::string terminalText(std::string_view cp1251);

// The same between « and », cut after `limit` characters with "…".
std::string quotedText(std::string_view cp1251, std::size_t limit = kQuotedChars);

} // namespace tamvelor::cat
