#pragma once

// A substring search fast enough to scan the whole catalogue's text on every keystroke.
// The C library's memmem is a generic byte loop here; comparing the needle's first and last
// bytes against a whole vector of positions at once lets almost every position be ruled out
// without touching the needle's middle.

#include <cstddef>
#include <string_view>

namespace tamvelor {

// The offset of the first occurrence of `needle` in `haystack`, or npos; the same answer as
// std::string_view::find, an empty needle included (found at 0).
std::size_t findSubstring(std::string_view haystack, std::string_view needle);

// The search variants by instruction set. The best one the processor runs is chosen once;
// the others stay reachable so that tests and benchmarks can compare them.
enum class SearchKernel { Scalar, Sse2, Avx2 };

bool kernelAvailable(SearchKernel kernel);
std::size_t findSubstringWith(SearchKernel kernel, std::string_view haystack, std::string_view needle);

} // namespace tamvelor
