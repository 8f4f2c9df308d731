#pragma once

// The import's and the export's hot loops, sixteen bytes at a time where the processor allows
// (the import's sixty-four where it can): a shop's catalogue is mostly Russian text, whose
// letters А-я are one byte in Windows-1251 and two in UTF-8, with ASCII between them. Each
// function takes whole blocks of such text from the start and stops at the first block holding
// anything else, which the caller's byte-by-byte code then handles; the result is the same
// either way.

#include <cstddef>

namespace tamvelor::cat {

// UTF-8 to Windows-1251 over blocks of ASCII (without CR, LF and NUL) and А-я. Returns the bytes
// taken from `in` (always whole characters); `written` gets the bytes put at `out`, which must
// have room for `size` bytes.
std::size_t cyrillicUtf8ToCp1251(const char* in, std::size_t size, char* out, std::size_t& written);

// Windows-1251 bytes copied as they are, over blocks without CR, LF and NUL. Returns the bytes
// taken (and written); `out` must have room for `size` bytes.
std::size_t copyWithoutBreaks(const char* in, std::size_t size, char* out);

// Windows-1251 to UTF-8 over blocks of ASCII and А-я that hold neither ';', '"', CR nor LF (a
// cell without them needs no quotes in CSV). Returns the bytes taken; `written` gets the bytes
// put at `out`, which must have room for two bytes a byte taken and sixteen more.
std::size_t cyrillicCp1251ToUtf8(const char* in, std::size_t size, char* out, std::size_t& written);

// The first of `a`, `b` and `c` in [from, size) of `data`, or `size`.
std::size_t findAnyOf(const char* data, std::size_t from, std::size_t size, char a, char b, char c);

} // namespace tamvelor::cat
