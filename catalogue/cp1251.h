#pragma once

// Text helpers over Windows-1251 byte strings, the only text the catalogue core knows.
// Conversion to and from Unicode lives here too, so that every front end (the window,
// the command line) turns user text into catalogue bytes by the same table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

// Maps every lower-case letter of the code page to its capital; all other bytes,
// and so the length, stay as they are. Ё and Е stay different letters.
char upperCp1251(char byte);
std::string upperCased(std::string_view text);
void upperCaseInPlace(char* data, std::size_t size);
// The same, from `source` into `destination` (which may be `source`), a vector of bytes at a time
// where the processor allows: the catalogue's searched text is copied this way once per load.
void copyUpperCased(char* destination, const char* source, std::size_t size);

// A needle is contained only when it is not empty and occurs as a contiguous run of bytes.
bool containsText(std::string_view text, std::string_view needle);

// Byte by byte on unsigned codes, a text before every longer text that begins with it.
bool titleLess(std::string_view a, std::string_view b);

// 0x98 has no character in the code page; it decodes to U+0098 so that no byte is lost.
char32_t decodeCp1251(unsigned char byte);
std::string cp1251ToUtf8(std::string_view text);
// Appends one code point (up to U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
std::u16string cp1251ToUtf16(std::string_view text);

// Text the code page cannot hold gives no value: a search for it must match nothing,
// never a replacement byte that happens to stand in some record.
std::optional<char> encodeCp1251(char32_t codePoint);
std::optional<std::string> utf16ToCp1251(std::u16string_view text);
std::optional<std::string> utf8ToCp1251(std::string_view text);

// Well-formed UTF-8: no overlong forms, surrogates or truncated sequences.
bool isValidUtf8(std::string_view text);

} // namespace tamvelor
