#pragma once

// JSON strings straight from Windows-1251 bytes, for output that runs to a million records: each
// byte goes through a table to its UTF-8 form, escaped as the JSON library escapes it, with no
// intermediate string and no allocation per field.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor::cat {

// Appends `cp1251` as a quoted JSON string of its characters under the program's own table
// (0x98 becomes U+0098), as nlohmann::json::dump() would write it.
void appendJsonString(std::string& out, std::string_view cp1251);

// The most a JSON string of `bytes` bytes can take: six characters a byte and its quotes.
constexpr std::size_t jsonStringBound(std::size_t bytes) {
    return 6 * bytes + 2 + 8;
}

// The same string written at `to`, which has room for jsonStringBound() bytes; returns its end.
char* writeJsonString(char* to, std::string_view cp1251);

// The ways of writing such a string that this processor can run, the one writeJsonString takes
// first: wider ones where the processor has them, and byte by byte. All give the same text.
std::vector<std::string_view> jsonStringWays();
// writeJsonString by the way named.
char* writeJsonStringBy(std::string_view way, char* to, std::string_view cp1251);

} // namespace tamvelor::cat
