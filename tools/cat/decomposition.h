#pragma once

// Unicode's compatibility decomposition of one character, for --replace. Its tables come from
// utf8proc where the build finds it, from the system on Windows, and from nowhere otherwise
// (decomposition_*.cpp, chosen by the build).

#include <vector>

namespace tamvelor::cat {

// A code point's compatibility decomposition without its combining marks: "é" gives "e",
// "½" gives "1⁄2"; the code point itself where it has none.
std::vector<char32_t> decomposed(char32_t cp);

} // namespace tamvelor::cat
