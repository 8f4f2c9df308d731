#include "fields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tamvelor {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define TAMVELOR_FIELDS_AVX2 1

bool hasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

// The search of findSeparators 32 positions at a time, where the processor can: a line is a
// kilobyte or so, most of it a description without a separator. Returns where it stopped; the
// rest, under 33 bytes, goes sixteen or one at a time.
__attribute__((target("avx2,bmi"))) std::size_t findSeparatorsAvx2(const char* data, std::size_t size, LineScan& seps) {
    const __m256i amp = _mm256_set1_epi8('&');
    std::size_t from = 0;
    while (seps.breakingSeparators < kSeparatorsPerRecord && from + 33 <= size) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from + 1));
        const auto pairs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, amp)) &
                                                      _mm256_movemask_epi8(_mm256_cmpeq_epi8(next, amp)));
        if (pairs == 0) {
            from += 32;
            continue;
        }
        const std::size_t found = from + _tzcnt_u32(pairs);
        seps.separatorAt[static_cast<std::size_t>(seps.breakingSeparators++)] = found;
        from = found + 2;
    }
    return from;
}
#endif

// Where the first twelve separators stand, taken from the left without overlap. The search stops
// at the twelfth; the CR and NUL fields are left unset.
LineScan findSeparators(std::string_view record) {
    LineScan seps;
    std::size_t from = 0;
#ifdef TAMVELOR_FIELDS_AVX2
    if (hasAvx2())
        from = findSeparatorsAvx2(record.data(), record.size(), seps);
#endif
#ifdef __SSE2__
    // Every record is split at loading and again for the search, so the separators are found
    // sixteen positions at a time: a bit for each '&' that another '&' follows.
    const char* const data = record.data();
    const __m128i amp = _mm_set1_epi8('&');
    while (seps.breakingSeparators < kSeparatorsPerRecord && from + 17 <= record.size()) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 1));
        const unsigned pairs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, amp)) &
                                                     _mm_movemask_epi8(_mm_cmpeq_epi8(next, amp)));
        if (pairs == 0) {
            from += 16;
            continue;
        }
        const std::size_t found = from + static_cast<std::size_t>(__builtin_ctz(pairs));
        seps.separatorAt[seps.breakingSeparators++] = found;
        from = found + 2;
    }
#endif
    while (seps.breakingSeparators < kSeparatorsPerRecord) {
        const std::size_t found = record.find("&&", from);
        if (found == std::string_view::npos)
            break;
        seps.separatorAt[seps.breakingSeparators++] = found;
        from = found + 2;
    }
    seps.separators = static_cast<std::size_t>(seps.breakingSeparators);
    return seps;
}

// Hands the fields to `sink` in order until it returns false. `scan` gives the breaking
// separators and the first NUL; its first CR only matters when it stands before the NUL.
template <typename Sink> void forEachField(std::string_view record, const LineScan& scan, Sink sink) {
    // Each missing separator is a break in front of the line; a break met at the start of a
    // field gives an empty field, and the first byte of the line never merges with them.
    for (int i = scan.breakingSeparators; i < kSeparatorsPerRecord; ++i)
        if (!sink(std::string_view()))
            return;

    // Fields end only at a separator, a CR or the NUL that ends the record. CRs are rare, so each
    // after the first is looked for with memchr instead of testing every byte.
    const char* const data = record.data();
    const std::size_t size = record.size();
    auto findByte = [&](char byte, std::size_t from, std::size_t to) {
        const void* found = from < to ? std::memchr(data + from, byte, to - from) : nullptr;
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : to;
    };
    const std::size_t limit = std::min(scan.firstNul, size);
    std::size_t nextCr = std::min(scan.firstCr, limit);

    std::size_t pos = 0;
    int nextSep = 0;
    while (pos < limit) {
        if (nextCr < pos)
            nextCr = findByte('\r', pos, limit);
        std::size_t end = nextCr;
        if (nextSep < scan.breakingSeparators)
            end = std::min(end, scan.separatorAt[nextSep]);
        if (!sink(record.substr(pos, end - pos)))
            return;
        pos = end;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (nextSep < scan.breakingSeparators && scan.separatorAt[nextSep] == pos) {
            pos += 2;
            ++nextSep;
        }
    }
}

// The split's own look at a line: the separators up to the twelfth, then its NUL and its CRs
// before that, each with memchr.
template <typename Sink> void forEachField(std::string_view record, Sink sink) {
    LineScan scan = findSeparators(record);
    const void* nul = std::memchr(record.data(), '\0', record.size());
    scan.firstNul = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - record.data()) : LineScan::npos;
    const std::size_t limit = std::min(scan.firstNul, record.size());
    const void* cr = limit > 0 ? std::memchr(record.data(), '\r', limit) : nullptr;
    scan.firstCr = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - record.data()) : LineScan::npos;
    forEachField(record, scan, sink);
}

} // namespace

// The split's own search, twelve separators at a time.
std::size_t countSeparators(std::string_view record) {
    std::size_t count = 0;
    for (;;) {
        const LineScan seps = findSeparators(record);
        count += seps.separators;
        if (seps.breakingSeparators < kSeparatorsPerRecord)
            return count;
        record.remove_prefix(seps.separatorAt[kSeparatorsPerRecord - 1] + 2);
    }
}

void splitFields(std::string_view record, std::vector<std::string_view>& out) {
    forEachField(record, [&](std::string_view field) {
        out.push_back(field);
        return true;
    });
}

int splitFirstFields(std::string_view record, std::string_view* out, int count) {
    int found = 0;
    if (count > 0)
        forEachField(record, [&](std::string_view field) {
            out[found++] = field;
            return found < count;
        });
    for (int i = found; i < count; ++i)
        out[i] = {};
    return found;
}

int splitFirstFields(std::string_view record, const LineScan& scan, std::string_view* out, int count) {
    int found = 0;
    if (count > 0)
        forEachField(record, scan, [&](std::string_view field) {
            out[found++] = field;
            return found < count;
        });
    for (int i = found; i < count; ++i)
        out[i] = {};
    return found;
}

LineScan scanLine(std::string_view record) {
    LineScan scan;
    const char* const data = record.data();
    const std::size_t size = record.size();
    const auto separatorAt = [&](std::size_t at) {
        if (scan.breakingSeparators < kSeparatorsPerRecord)
            scan.separatorAt[static_cast<std::size_t>(scan.breakingSeparators++)] = at;
        ++scan.separators;
    };
    std::size_t from = 0;
#ifdef __SSE2__
    // Sixteen positions at a time, as findSeparators, with the CRs, NULs and high bytes of the
    // same sixteen: a '&' that another '&' follows begins a separator unless the one before
    // took it.
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    while (from + 17 <= size) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 1));
        high = _mm_or_si128(high, here);
        unsigned pairs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, amp)) &
                                               _mm_movemask_epi8(_mm_cmpeq_epi8(next, amp)));
        const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, cr)));
        const unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, nul)));
        if (crs != 0 && scan.firstCr == LineScan::npos)
            scan.firstCr = from + static_cast<std::size_t>(__builtin_ctz(crs));
        if (nuls != 0 && scan.firstNul == LineScan::npos)
            scan.firstNul = from + static_cast<std::size_t>(__builtin_ctz(nuls));
        std::size_t step = 16;
        while (pairs != 0) {
            const auto bit = static_cast<unsigned>(__builtin_ctz(pairs));
            separatorAt(from + bit);
            // Its second '&' begins no separator; past the sixteen it is the next step's first.
            pairs &= ~(3u << bit);
            step = std::max<std::size_t>(step, bit + 2);
        }
        from += step;
    }
    scan.highBytes = _mm_movemask_epi8(high) != 0;
#endif
    for (std::size_t i = from; i < size; ++i) {
        const char c = data[i];
        if (c == '&' && i + 1 < size && data[i + 1] == '&') {
            separatorAt(i);
            ++i;
        } else if (c == '\r') {
            scan.firstCr = std::min(scan.firstCr, i);
        } else if (c == '\0') {
            scan.firstNul = std::min(scan.firstNul, i);
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            scan.highBytes = true;
        }
    }
    return scan;
}

std::string_view fieldOf(std::string_view record, int index) {
    if (index < 0)
        return {};
    std::string_view field;
    int at = 0;
    forEachField(record, [&](std::string_view each) {
        if (at++ < index)
            return true;
        field = each;
        return false;
    });
    return field;
}

} // namespace tamvelor
