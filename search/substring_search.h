#pragma once

// A substring search fast enough to scan the whole catalogue's text on every keystroke.
// The C library's memmem is a generic byte loop here. Comparing a few well-chosen bytes of the
// needle against a whole vector of positions at once rules out almost every position without
// looking at the rest of the needle.

#include <cstddef>
#include <string_view>

namespace tamvelor {

// The search variants by instruction set. The best one the processor runs is chosen once;
// the others stay reachable so that tests and benchmarks can compare them.
enum class SearchKernel { Scalar, Sse2, Avx2 };

bool kernelAvailable(SearchKernel kernel);

// One needle, prepared once for many searches: a filter run hits many records, and each hit
// starts a new search in the next one.
class SubstringSearcher {
public:
    // The needle's bytes must outlive the searcher.
    explicit SubstringSearcher(std::string_view needle);
    SubstringSearcher(std::string_view needle, SearchKernel kernel);

    // The offset of the first occurrence of the needle in `haystack`, or npos; the same answer
    // as std::string_view::find, an empty needle included (found at 0).
    std::size_t find(std::string_view haystack) const;

    // Offsets into the needle of the bytes the vector filter compares; the rarest first.
    struct Filter {
        std::size_t offsets[3] = {0, 0, 0};
        int count = 0;
    };

    using Kernel = std::size_t (*)(const char* haystack, std::size_t size, std::string_view needle,
                                   const Filter& filter);

private:
    std::string_view m_needle;
    Filter m_filter;
    Kernel m_kernel;
};

} // namespace tamvelor
