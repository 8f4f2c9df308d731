#pragma once

#include "catalogue/large_buffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamvelor {

// The whole content of a regular file. No value when it cannot be opened, is no regular file
// (a folder, a pipe, a device), or a read fails: a read that fails half way must never pass
// for a shorter file.
std::optional<std::vector<char>> readFileBytes(const std::string& path);

// A regular file read once, up to the size it had when it was opened: bytes appended meanwhile
// stay out, so a file that grows gives the content it had at that moment. `allocate` is asked
// for room for that size (its std::bad_alloc passes through); `piece` sees each piece as it
// arrives, with its offset in the file. No value on the same failures as readFileBytes.
std::optional<LargeArray<char>>
readFileSnapshot(const std::string& path, const std::function<LargeArray<char>(std::uint64_t size)>& allocate,
                 const std::function<void(const char* piece, std::size_t size, std::uint64_t offset)>& piece);

} // namespace tamvelor
