#include "tools/cat/text_blocks.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define TAMVELOR_BLOCKS_X86 1
#include <immintrin.h>
#endif

namespace tamvelor::cat {

#ifdef TAMVELOR_BLOCKS_X86
namespace {

// Shuffles that gather the kept bytes of a block to its front, by the mask of bytes kept.
struct Gather {
    // Eight bytes in, those whose bit is set kept.
    std::array<std::array<std::uint8_t, 8>, 256> eight{};
    // Eight bytes in, each as a pair (lead, second): the lead always kept, the second where the
    // bit is set.
    std::array<std::array<std::uint8_t, 16>, 256> pairs{};
    std::array<std::uint8_t, 256> count{};
    Gather() {
        for (unsigned mask = 0; mask < 256; ++mask) {
            unsigned n = 0;
            eight[mask].fill(0x80);
            for (unsigned bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit))
                    eight[mask][n++] = static_cast<std::uint8_t>(bit);
            count[mask] = static_cast<std::uint8_t>(n);
            n = 0;
            pairs[mask].fill(0x80);
            for (unsigned bit = 0; bit < 8; ++bit) {
                pairs[mask][n++] = static_cast<std::uint8_t>(2 * bit);
                if (mask & (1u << bit))
                    pairs[mask][n++] = static_cast<std::uint8_t>(2 * bit + 1);
            }
        }
    }
};

const Gather& gather() {
    static const Gather table;
    return table;
}

bool hasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

__m128i bytes(int value) {
    return _mm_set1_epi8(static_cast<char>(value));
}

// CR, LF and NUL in a block.
__attribute__((target("ssse3"))) int breaksIn(__m128i v) {
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, bytes('\r')), _mm_cmpeq_epi8(v, bytes('\n'))),
                                       _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return _mm_movemask_epi8(found);
}

__attribute__((target("ssse3"))) std::size_t toCp1251(const char* in, std::size_t size, char* out,
                                                      std::size_t& written) {
    const Gather& table = gather();
    std::size_t pos = 0;
    std::size_t put = 0;
    // Seventeen bytes: a block and the byte after it, the second byte of a pair at its end.
    while (pos + 17 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos + 1));
        if (breaksIn(v))
            break;
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put), v);
            pos += 16;
            put += 16;
            continue;
        }
        // А-п is D0 90..BF, р-я is D1 80..8F. Less 0x80, the second byte is 0x00..0x3F for any
        // continuation byte, and no other byte falls there.
        const __m128i second = _mm_xor_si128(next, bytes(0x80));
        const __m128i isD0 = _mm_cmpeq_epi8(v, bytes(0xD0));
        const __m128i isD1 = _mm_cmpeq_epi8(v, bytes(0xD1));
        const __m128i d0Pair = _mm_and_si128(
            isD0, _mm_and_si128(_mm_cmpgt_epi8(second, bytes(0x0F)), _mm_cmplt_epi8(second, bytes(0x40))));
        const __m128i d1Pair =
            _mm_and_si128(isD1, _mm_and_si128(_mm_cmpgt_epi8(second, bytes(-1)), _mm_cmplt_epi8(second, bytes(0x10))));
        const __m128i lead = _mm_or_si128(d0Pair, d1Pair);
        unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
        const unsigned seconds = (leads << 1) & 0xFFFF;
        // Every byte outside ASCII must be a pair's lead or its second byte.
        if ((leads | seconds) != high)
            break;
        std::size_t taken = 16;
        unsigned kept = ~seconds & 0xFFFF;
        if (leads & 0x8000) { // the pair's second byte is in the next block: the pair goes there
            kept &= 0x7FFF;
            taken = 15;
        }
        // D0 xx is the byte xx + 0x30 (0x90 -> 0xC0), D1 xx the byte xx + 0x70 (0x80 -> 0xF0).
        const __m128i shift = _mm_or_si128(_mm_and_si128(isD0, bytes(0x30)), _mm_and_si128(isD1, bytes(0x70)));
        const __m128i letters = _mm_add_epi8(next, shift);
        const __m128i result = _mm_or_si128(_mm_and_si128(lead, letters), _mm_andnot_si128(lead, v));
        const unsigned low = kept & 0xFF;
        const unsigned upper = kept >> 8;
        const __m128i lowOrder = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table.eight[low].data()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put), _mm_shuffle_epi8(result, lowOrder));
        put += table.count[low];
        // The upper half's indexes are 8..15 (a zeroing 0x80 stays negative when 8 is added).
        const __m128i upperOrder =
            _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table.eight[upper].data())), bytes(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put), _mm_shuffle_epi8(result, upperOrder));
        put += table.count[upper];
        pos += taken;
    }
    written = put;
    return pos;
}

__attribute__((target("ssse3"))) std::size_t toUtf8(const char* in, std::size_t size, char* out, std::size_t& written) {
    const Gather& table = gather();
    std::size_t pos = 0;
    std::size_t put = 0;
    while (pos + 8 <= size) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + pos));
        const __m128i quoted =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, bytes(';')), _mm_cmpeq_epi8(v, bytes('"'))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, bytes('\r')), _mm_cmpeq_epi8(v, bytes('\n'))));
        // ASCII is 0x00..0x7F and А-я 0xC0..0xFF: as signed bytes, all above -65.
        const __m128i other = _mm_cmplt_epi8(v, bytes(-64));
        if ((_mm_movemask_epi8(_mm_or_si128(quoted, other)) & 0xFF) != 0)
            break;
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)) & 0xFF;
        if (high == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + put), v);
            pos += 8;
            put += 8;
            continue;
        }
        // 0xC0..0xEF is D0 90..BF (less 0x30), 0xF0..0xFF is D1 80..8F (less 0x70).
        const __m128i isHigh = _mm_cmplt_epi8(v, _mm_setzero_si128());
        const __m128i upperRow = _mm_and_si128(isHigh, _mm_cmpgt_epi8(v, bytes(-17)));
        const __m128i leadByte =
            _mm_or_si128(_mm_and_si128(upperRow, bytes(0xD1)), _mm_andnot_si128(upperRow, bytes(0xD0)));
        const __m128i first = _mm_or_si128(_mm_and_si128(isHigh, leadByte), _mm_andnot_si128(isHigh, v));
        const __m128i shift =
            _mm_or_si128(_mm_and_si128(upperRow, bytes(0x70)), _mm_andnot_si128(upperRow, bytes(0x30)));
        const __m128i second = _mm_sub_epi8(v, shift);
        const __m128i pairs = _mm_unpacklo_epi8(first, second);
        const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.pairs[high].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + put), _mm_shuffle_epi8(pairs, order));
        put += 8 + table.count[high];
        pos += 8;
    }
    written = put;
    return pos;
}

} // namespace

std::size_t cyrillicUtf8ToCp1251(const char* in, std::size_t size, char* out, std::size_t& written) {
    written = 0;
    return hasShuffle() ? toCp1251(in, size, out, written) : 0;
}

std::size_t cyrillicCp1251ToUtf8(const char* in, std::size_t size, char* out, std::size_t& written) {
    written = 0;
    return hasShuffle() ? toUtf8(in, size, out, written) : 0;
}

std::size_t copyWithoutBreaks(const char* in, std::size_t size, char* out) {
    std::size_t pos = 0;
    while (pos + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, bytes('\r')), _mm_cmpeq_epi8(v, bytes('\n'))),
                                           _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        if (_mm_movemask_epi8(found))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + pos), v);
        pos += 16;
    }
    return pos;
}

std::size_t findAnyOf(const char* data, std::size_t from, std::size_t size, char a, char b, char c) {
    std::size_t pos = from;
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    while (pos + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const int mask = _mm_movemask_epi8(found))
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        pos += 16;
    }
    while (pos < size && data[pos] != a && data[pos] != b && data[pos] != c)
        ++pos;
    return pos;
}

#else

// Elsewhere the callers' byte-by-byte code does all the work.
std::size_t cyrillicUtf8ToCp1251(const char*, std::size_t, char*, std::size_t& written) {
    written = 0;
    return 0;
}

std::size_t cyrillicCp1251ToUtf8(const char*, std::size_t, char*, std::size_t& written) {
    written = 0;
    return 0;
}

std::size_t copyWithoutBreaks(const char*, std::size_t, char*) {
    return 0;
}

std::size_t findAnyOf(const char* data, std::size_t from, std::size_t size, char a, char b, char c) {
    std::size_t pos = from;
    while (pos < size && data[pos] != a && data[pos] != b && data[pos] != c)
        ++pos;
    return pos;
}

#endif

} // namespace tamvelor::cat
