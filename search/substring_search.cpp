#include "substring_search.h"

#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#define TAMVELOR_X86_SEARCH 1
#include <immintrin.h>
#endif

namespace tamvelor {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// memchr is vectorised in every C library we meet, so hopping from one candidate first byte
// to the next is already quick; it also finishes the few positions a vector block leaves over.
std::size_t scalarFind(const char* haystack, std::size_t size, const char* needle, std::size_t length) {
    if (length == 0)
        return 0;
    if (length > size)
        return npos;
    const char* const lastStart = haystack + (size - length);
    const char* at = haystack;
    while (at <= lastStart) {
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<std::size_t>(lastStart - at) + 1));
        if (!at)
            return npos;
        if (std::memcmp(at + 1, needle + 1, length - 1) == 0)
            return static_cast<std::size_t>(at - haystack);
        ++at;
    }
    return npos;
}

// Both ends of the needle already agree at a candidate; only the bytes between them remain.
inline bool middleMatches(const char* candidate, const char* needle, std::size_t length) {
    return length <= 2 || std::memcmp(candidate + 1, needle + 1, length - 2) == 0;
}

std::size_t finishScalar(const char* haystack, std::size_t size, std::size_t from, const char* needle,
                         std::size_t length) {
    const std::size_t rest = scalarFind(haystack + from, size - from, needle, length);
    return rest == npos ? npos : from + rest;
}

#ifdef TAMVELOR_X86_SEARCH

std::size_t sse2Find(const char* haystack, std::size_t size, const char* needle, std::size_t length) {
    if (length < 2 || length > size)
        return scalarFind(haystack, size, needle, length);
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[length - 1]);
    std::size_t i = 0;
    // A block tests the starts i..i+15; its second load ends at byte i + length + 14.
    for (; i + length + 15 <= size; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + length - 1));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (middleMatches(haystack + i + bit, needle, length))
                return i + bit;
            mask &= mask - 1;
        }
    }
    return finishScalar(haystack, size, i, needle, length);
}

__attribute__((target("avx2"))) inline std::uint32_t avx2Candidates(const char* at, std::size_t length, __m256i first,
                                                                    __m256i last) {
    const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + length - 1));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(starts, first), _mm256_cmpeq_epi8(ends, last))));
}

__attribute__((target("avx2"))) std::size_t avx2Find(const char* haystack, std::size_t size, const char* needle,
                                                     std::size_t length) {
    if (length < 2 || length > size)
        return scalarFind(haystack, size, needle, length);
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[length - 1]);
    std::size_t i = 0;
    // Two blocks a round: most rounds find no candidate at all and cost one branch.
    for (; i + length + 63 <= size; i += 64) {
        const std::uint64_t low = avx2Candidates(haystack + i, length, first, last);
        const std::uint64_t high = avx2Candidates(haystack + i + 32, length, first, last);
        std::uint64_t mask = low | (high << 32);
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctzll(mask));
            if (middleMatches(haystack + i + bit, needle, length))
                return i + bit;
            mask &= mask - 1;
        }
    }
    for (; i + length + 31 <= size; i += 32) {
        std::uint32_t mask = avx2Candidates(haystack + i, length, first, last);
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (middleMatches(haystack + i + bit, needle, length))
                return i + bit;
            mask &= mask - 1;
        }
    }
    return finishScalar(haystack, size, i, needle, length);
}

bool cpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

using Kernel = std::size_t (*)(const char*, std::size_t, const char*, std::size_t);

Kernel kernelFor(SearchKernel kernel) {
#ifdef TAMVELOR_X86_SEARCH
    switch (kernel) {
    case SearchKernel::Avx2:
        return cpuHasAvx2() ? avx2Find : nullptr;
    case SearchKernel::Sse2:
        return sse2Find;
    case SearchKernel::Scalar:
        return scalarFind;
    }
    return nullptr;
#else
    return kernel == SearchKernel::Scalar ? scalarFind : nullptr;
#endif
}

Kernel bestKernel() {
    for (auto kernel : {SearchKernel::Avx2, SearchKernel::Sse2})
        if (const Kernel found = kernelFor(kernel))
            return found;
    return scalarFind;
}

} // namespace

std::size_t findSubstring(std::string_view haystack, std::string_view needle) {
    static const Kernel kernel = bestKernel();
    return kernel(haystack.data(), haystack.size(), needle.data(), needle.size());
}

bool kernelAvailable(SearchKernel kernel) {
    return kernelFor(kernel) != nullptr;
}

std::size_t findSubstringWith(SearchKernel kernel, std::string_view haystack, std::string_view needle) {
    const Kernel found = kernelFor(kernel);
    return (found ? found : scalarFind)(haystack.data(), haystack.size(), needle.data(), needle.size());
}

} // namespace tamvelor
