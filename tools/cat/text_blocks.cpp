#include "tools/cat/text_blocks.h"

#include <algorithm>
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

bool hasWideBlocks() {
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("avx512vbmi2");
    return has;
}

// The bytes of a block of 64 that lie before `left` bytes run out.
__mmask64 firstBytes(std::size_t left) {
    return left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
}

// The same as toCp1251, sixty-four bytes at a time, the text's last block too (read and written
// under a mask, so never past either end): a processor that can gather a block's kept bytes to
// its front in one instruction takes a whole cell of Russian text in a few steps.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) std::size_t
toCp1251Wide(const char* in, std::size_t size, char* out, std::size_t& written) {
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i d0 = _mm512_set1_epi8(static_cast<char>(0xD0));
    const __m512i d1 = _mm512_set1_epi8(static_cast<char>(0xD1));
    const __m512i x10 = _mm512_set1_epi8(0x10);
    const __m512i x30 = _mm512_set1_epi8(0x30);
    const __m512i x40 = _mm512_set1_epi8(0x40);
    const __m512i x70 = _mm512_set1_epi8(0x70);
    const __m512i x80 = _mm512_set1_epi8(static_cast<char>(0x80));
    std::size_t pos = 0;
    std::size_t put = 0;
    while (pos < size) {
        const std::size_t left = size - pos;
        const __mmask64 present = firstBytes(left);
        // Bytes past the end read as 0: no pair's second byte, so a lead at the very end stops
        // the block.
        const __m512i v = _mm512_maskz_loadu_epi8(present, in + pos);
        const __m512i next = _mm512_maskz_loadu_epi8(firstBytes(left - 1), in + pos + 1);
        const __mmask64 breaks =
            _mm512_cmpeq_epi8_mask(v, cr) | _mm512_cmpeq_epi8_mask(v, lf) | _mm512_mask_testn_epi8_mask(present, v, v);
        if (breaks)
            break;
        const __mmask64 high = _mm512_movepi8_mask(v);
        const __m512i second = _mm512_xor_si512(next, x80);
        const __mmask64 isD0 = _mm512_cmpeq_epi8_mask(v, d0);
        const __mmask64 isD1 = _mm512_cmpeq_epi8_mask(v, d1);
        const __mmask64 below10 = _mm512_cmplt_epu8_mask(second, x10);
        const __mmask64 below40 = _mm512_cmplt_epu8_mask(second, x40);
        const __mmask64 leads = (isD0 & below40 & ~below10) | (isD1 & below10);
        // A lead in the block's last byte has its second byte in the next block.
        const __mmask64 seconds = leads << 1;
        if ((leads | seconds) != high)
            break;
        std::size_t taken = std::min<std::size_t>(left, 64);
        __mmask64 kept = ~seconds & present;
        if (leads >> 63) {
            kept &= ~(__mmask64{1} << 63);
            taken = 63;
        }
        const __m512i shift = _mm512_mask_blend_epi8(isD1, x30, x70);
        const __m512i result = _mm512_mask_blend_epi8(leads, v, _mm512_add_epi8(next, shift));
        const auto count = static_cast<std::size_t>(__builtin_popcountll(kept));
        _mm512_mask_storeu_epi8(out + put, firstBytes(count), _mm512_maskz_compress_epi8(kept, result));
        put += count;
        pos += taken;
    }
    written = put;
    return pos;
}

// Indexes 0, 0, 1, 1, ... 31, 31: a block's bytes each in two places.
alignas(64) constexpr std::array<std::uint8_t, 64> kEachByteTwice = [] {
    std::array<std::uint8_t, 64> indexes{};
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<std::uint8_t>(i / 2);
    return indexes;
}();

// The same as toUtf8, thirty-two bytes at a time, the text's last block too (read and written
// under a mask): each byte is doubled, the pair becomes the letter's two UTF-8 bytes or the ASCII
// byte and a spare, and one instruction gathers what is kept.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) std::size_t
toUtf8Wide(const char* in, std::size_t size, char* out, std::size_t& written) {
    const __m512i semicolon = _mm512_set1_epi8(';');
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i lowestLetter = _mm512_set1_epi8(static_cast<char>(0xC0));
    const __m512i firstRowLead = _mm512_set1_epi8(static_cast<char>(0xD0));
    const __m512i secondRowLead = _mm512_set1_epi8(static_cast<char>(0xD1));
    const __m512i firstRowShift = _mm512_set1_epi8(0x30);
    const __m512i secondRowShift = _mm512_set1_epi8(0x70);
    const __m512i secondRowStart = _mm512_set1_epi8(static_cast<char>(0xF0));
    const __m512i doubling = _mm512_load_si512(kEachByteTwice.data());
    const __mmask64 evens = 0x5555555555555555ULL;
    std::size_t pos = 0;
    std::size_t put = 0;
    while (pos < size) {
        const std::size_t left = size - pos;
        const auto present = firstBytes(std::min<std::size_t>(left, 32));
        const __m512i v = _mm512_maskz_loadu_epi8(present, in + pos);
        // ASCII is 0x00..0x7F and А-я 0xC0..0xFF; anything else, and what makes a cell quoted,
        // is left to the caller.
        const __mmask64 stop = _mm512_cmpeq_epi8_mask(v, semicolon) | _mm512_cmpeq_epi8_mask(v, quote) |
                               _mm512_cmpeq_epi8_mask(v, cr) | _mm512_cmpeq_epi8_mask(v, lf) |
                               (_mm512_movepi8_mask(v) & _mm512_cmplt_epu8_mask(v, lowestLetter));
        if (stop & present)
            break;
        const __m512i pairs = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, doubling, v);
        const __mmask64 letter = _mm512_movepi8_mask(pairs);
        const __mmask64 secondRow = _mm512_cmpge_epu8_mask(pairs, secondRowStart);
        const __m512i lead = _mm512_mask_blend_epi8(secondRow, firstRowLead, secondRowLead);
        const __m512i trail = _mm512_sub_epi8(pairs, _mm512_mask_blend_epi8(secondRow, firstRowShift, secondRowShift));
        // Even places: the lead for a letter, the byte itself otherwise; odd: a letter's second.
        const __m512i both = _mm512_mask_blend_epi8(evens, trail, _mm512_mask_blend_epi8(letter, pairs, lead));
        const std::size_t taken = std::min<std::size_t>(left, 32);
        const __mmask64 kept = (evens | (letter & ~evens)) & firstBytes(2 * taken);
        const auto count = static_cast<std::size_t>(__builtin_popcountll(kept));
        _mm512_mask_storeu_epi8(out + put, firstBytes(count), _mm512_maskz_compress_epi8(kept, both));
        put += count;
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

using BlockLoop = std::size_t (*)(const char*, std::size_t, char*, std::size_t&);

// The wide loop where the processor has it, then the sixteen-byte loop from the block the wide
// loop stopped at, up to the byte it stopped for.
std::size_t convertBlocks(BlockLoop wide, BlockLoop narrow, const char* in, std::size_t size, char* out,
                          std::size_t& written) {
    written = 0;
    if (!hasShuffle())
        return 0;
    std::size_t taken = 0;
    if (hasWideBlocks())
        taken = wide(in, size, out, written);
    std::size_t more = 0;
    taken += narrow(in + taken, size - taken, out + written, more);
    written += more;
    return taken;
}

} // namespace

std::size_t cyrillicUtf8ToCp1251(const char* in, std::size_t size, char* out, std::size_t& written) {
    return convertBlocks(toCp1251Wide, toCp1251, in, size, out, written);
}

std::size_t cyrillicCp1251ToUtf8(const char* in, std::size_t size, char* out, std::size_t& written) {
    return convertBlocks(toUtf8Wide, toUtf8, in, size, out, written);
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

namespace {

// findAnyOf sixty-four bytes at a time, the last block read under a mask.
__attribute__((target("avx512f,avx512bw"))) std::size_t findAnyOfWide(const char* data, std::size_t from,
                                                                      std::size_t size, char a, char b, char c) {
    const __m512i va = _mm512_set1_epi8(a);
    const __m512i vb = _mm512_set1_epi8(b);
    const __m512i vc = _mm512_set1_epi8(c);
    for (std::size_t pos = from; pos < size; pos += 64) {
        const __mmask64 present = firstBytes(size - pos);
        const __m512i v = _mm512_maskz_loadu_epi8(present, data + pos);
        const __mmask64 found =
            (_mm512_cmpeq_epi8_mask(v, va) | _mm512_cmpeq_epi8_mask(v, vb) | _mm512_cmpeq_epi8_mask(v, vc)) & present;
        if (found)
            return pos + static_cast<std::size_t>(__builtin_ctzll(found));
    }
    return std::max(from, size);
}

} // namespace

std::size_t findAnyOf(const char* data, std::size_t from, std::size_t size, char a, char b, char c) {
    if (hasWideBlocks())
        return findAnyOfWide(data, from, size, a, b, c);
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
