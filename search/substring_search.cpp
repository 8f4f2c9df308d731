#include "substring_search.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#define TAMVELOR_X86_SEARCH 1
#include <immintrin.h>
#endif

namespace tamvelor {
namespace {

constexpr std::size_t npos = std::string_view::npos;
using Filter = SubstringSearcher::Filter;

// How common a byte is in catalogue text, upper-cased or not: blanks, then Russian letters,
// then Latin ones, then digits and punctuation; everything else counts as rare. Only the order
// matters: the vector filter tests the needle's rarest bytes, so that nearly every position
// fails it, whatever the needle's first and last letters are.
constexpr std::array<std::uint8_t, 256> makeByteRanks() {
    std::array<std::uint8_t, 256> rank{};
    // О Е А И Н Т С Р В Л К М Д П У Я Ы Ь Г З Б Ч Й Х Ж Ш Ю Ц Щ Э Ф Ъ Ё, by frequency.
    constexpr unsigned char russian[] = {0xCE, 0xC5, 0xC0, 0xC8, 0xCD, 0xD2, 0xD1, 0xD0, 0xC2, 0xCB, 0xCA,
                                         0xCC, 0xC4, 0xCF, 0xD3, 0xDF, 0xDB, 0xDC, 0xC3, 0xC7, 0xC1, 0xD7,
                                         0xC9, 0xD5, 0xC6, 0xD8, 0xDE, 0xD6, 0xD9, 0xDD, 0xD4, 0xDA, 0xA8};
    constexpr char latin[] = "ETAOINSRHLDCUMFPGWYBVKXJQZ";
    int score = 250;
    for (unsigned char capital : russian) {
        rank[capital] = static_cast<std::uint8_t>(score);
        rank[capital == 0xA8 ? 0xB8 : capital + 0x20] = static_cast<std::uint8_t>(score);
        score -= 3;
    }
    score = 140;
    for (int i = 0; latin[i]; ++i, score -= 3) {
        rank[static_cast<unsigned char>(latin[i])] = static_cast<std::uint8_t>(score);
        rank[static_cast<unsigned char>(latin[i] + 0x20)] = static_cast<std::uint8_t>(score);
    }
    for (char digit = '0'; digit <= '9'; ++digit)
        rank[static_cast<unsigned char>(digit)] = 60;
    for (unsigned char mark : {',', '.', '-', '(', ')'})
        rank[mark] = 70;
    rank[' '] = 255;
    return rank;
}

constexpr std::array<std::uint8_t, 256> kByteRank = makeByteRanks();

// Up to three offsets of the needle, rarest byte first; a byte value already taken is worth
// less than any new one, as it sorts out no further positions.
Filter chooseFilter(std::string_view needle) {
    Filter filter;
    if (needle.size() < 2)
        return filter;
    const std::size_t wanted = needle.size() < 3 ? 2 : 3;
    while (static_cast<std::size_t>(filter.count) < wanted) {
        std::size_t best = npos;
        int bestScore = 0;
        for (std::size_t i = 0; i < needle.size(); ++i) {
            bool taken = false;
            bool repeated = false;
            for (int k = 0; k < filter.count; ++k) {
                taken = taken || filter.offsets[k] == i;
                repeated = repeated || needle[filter.offsets[k]] == needle[i];
            }
            if (taken)
                continue;
            const int score = (repeated ? 256 : 0) + kByteRank[static_cast<unsigned char>(needle[i])];
            if (best == npos || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        filter.offsets[filter.count++] = best;
    }
    // A two-byte needle compares its second byte twice rather than branch on the count.
    if (filter.count == 2)
        filter.offsets[2] = filter.offsets[1];
    return filter;
}

// memchr is vectorised in every C library we meet, so hopping from one occurrence of the rarest
// byte to the next is already quick; it also finishes the positions a vector block leaves over.
std::size_t scalarFind(const char* haystack, std::size_t size, std::string_view needle, const Filter& filter) {
    const std::size_t length = needle.size();
    if (length == 0)
        return 0;
    if (length > size)
        return npos;
    const std::size_t rareAt = filter.count ? filter.offsets[0] : 0;
    const char* at = haystack + rareAt;
    const char* const last = haystack + (size - length) + rareAt;
    while (at <= last) {
        at = static_cast<const char*>(std::memchr(at, needle[rareAt], static_cast<std::size_t>(last - at) + 1));
        if (!at)
            return npos;
        if (std::memcmp(at - rareAt, needle.data(), length) == 0)
            return static_cast<std::size_t>(at - rareAt - haystack);
        ++at;
    }
    return npos;
}

std::size_t finishScalar(const char* haystack, std::size_t size, std::size_t from, std::string_view needle,
                         const Filter& filter) {
    const std::size_t rest = scalarFind(haystack + from, size - from, needle, filter);
    return rest == npos ? npos : from + rest;
}

#ifdef TAMVELOR_X86_SEARCH

// The filter's bytes agree at a candidate; a needle of up to three bytes is then found whole.
inline bool matchesAt(const char* candidate, std::string_view needle) {
    return needle.size() <= 3 || std::memcmp(candidate, needle.data(), needle.size()) == 0;
}

std::size_t sse2Find(const char* haystack, std::size_t size, std::string_view needle, const Filter& filter) {
    const std::size_t length = needle.size();
    if (length < 2 || length > size)
        return scalarFind(haystack, size, needle, filter);
    const auto [at0, at1, at2] = filter.offsets;
    const __m128i byte0 = _mm_set1_epi8(needle[at0]);
    const __m128i byte1 = _mm_set1_epi8(needle[at1]);
    const __m128i byte2 = _mm_set1_epi8(needle[at2]);
    std::size_t i = 0;
    // A block tests the starts i..i+15, whose needles end by byte i + length + 14; the loads
    // lie within that too.
    for (; i + length + 15 <= size; i += 16) {
        const char* const block = haystack + i;
        const __m128i eq0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at0)), byte0);
        const __m128i eq1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at1)), byte1);
        const __m128i eq2 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at2)), byte2);
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(eq0, eq1), eq2)));
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (matchesAt(block + bit, needle))
                return i + bit;
            mask &= mask - 1;
        }
    }
    return finishScalar(haystack, size, i, needle, filter);
}

struct Avx2Bytes {
    __m256i byte0, byte1, byte2;
};

__attribute__((target("avx2"))) inline std::uint32_t avx2Candidates(const char* block, const Filter& filter,
                                                                    const Avx2Bytes& bytes) {
    const auto* const at0 = reinterpret_cast<const __m256i*>(block + filter.offsets[0]);
    const auto* const at1 = reinterpret_cast<const __m256i*>(block + filter.offsets[1]);
    const auto* const at2 = reinterpret_cast<const __m256i*>(block + filter.offsets[2]);
    const __m256i eq0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(at0), bytes.byte0);
    const __m256i eq1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(at1), bytes.byte1);
    const __m256i eq2 = _mm256_cmpeq_epi8(_mm256_loadu_si256(at2), bytes.byte2);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(eq0, eq1), eq2)));
}

__attribute__((target("avx2"))) std::size_t avx2Find(const char* haystack, std::size_t size, std::string_view needle,
                                                     const Filter& filter) {
    const std::size_t length = needle.size();
    if (length < 2 || length > size)
        return scalarFind(haystack, size, needle, filter);
    const Avx2Bytes bytes = {_mm256_set1_epi8(needle[filter.offsets[0]]), _mm256_set1_epi8(needle[filter.offsets[1]]),
                             _mm256_set1_epi8(needle[filter.offsets[2]])};
    std::size_t i = 0;
    // Two blocks a round: most rounds find no candidate at all and cost one branch.
    for (; i + length + 63 <= size; i += 64) {
        const std::uint64_t low = avx2Candidates(haystack + i, filter, bytes);
        const std::uint64_t high = avx2Candidates(haystack + i + 32, filter, bytes);
        std::uint64_t mask = low | (high << 32);
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctzll(mask));
            if (matchesAt(haystack + i + bit, needle))
                return i + bit;
            mask &= mask - 1;
        }
    }
    for (; i + length + 31 <= size; i += 32) {
        std::uint32_t mask = avx2Candidates(haystack + i, filter, bytes);
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (matchesAt(haystack + i + bit, needle))
                return i + bit;
            mask &= mask - 1;
        }
    }
    return finishScalar(haystack, size, i, needle, filter);
}

bool cpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

SubstringSearcher::Kernel kernelFor(SearchKernel kernel) {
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

SubstringSearcher::Kernel bestKernel() {
    for (auto kernel : {SearchKernel::Avx2, SearchKernel::Sse2})
        if (const auto found = kernelFor(kernel))
            return found;
    return scalarFind;
}

} // namespace

bool kernelAvailable(SearchKernel kernel) {
    return kernelFor(kernel) != nullptr;
}

SubstringSearcher::SubstringSearcher(std::string_view needle)
    : m_needle(needle)
    , m_filter(chooseFilter(needle)) {
    static const Kernel best = bestKernel();
    m_kernel = best;
}

SubstringSearcher::SubstringSearcher(std::string_view needle, SearchKernel kernel)
    : m_needle(needle)
    , m_filter(chooseFilter(needle))
    , m_kernel(kernelFor(kernel)) {
    if (!m_kernel)
        m_kernel = scalarFind;
}

std::size_t SubstringSearcher::find(std::string_view haystack) const {
    return m_kernel(haystack.data(), haystack.size(), m_needle, m_filter);
}

} // namespace tamvelor
