#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamvelor {

// The whole content of a regular file. No value when it cannot be opened, is no regular file
// (a folder, a pipe, a device), or a read fails: a read that fails half way must never pass
// for a shorter file.
std::optional<std::vector<char>> readFileBytes(const std::string& path);

} // namespace tamvelor
