#include "tools/cat/json_text.h"

#include "catalogue/cp1251.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tamvelor::cat {
namespace {

// Each byte's text in a JSON string: at most six characters, with its length.
struct Encoded {
    std::array<char, 8> text{};
    unsigned char size = 0;
};

std::array<Encoded, 256> makeTable() {
    std::array<Encoded, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        std::string text;
        switch (byte) {
        case '"':
            text = "\\\"";
            break;
        case '\\':
            text = "\\\\";
            break;
        case '\b':
            text = "\\b";
            break;
        case '\f':
            text = "\\f";
            break;
        case '\n':
            text = "\\n";
            break;
        case '\r':
            text = "\\r";
            break;
        case '\t':
            text = "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                text = escaped;
            } else {
                text = cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            }
        }
        table[static_cast<std::size_t>(byte)].size = static_cast<unsigned char>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            table[static_cast<std::size_t>(byte)].text[i] = text[i];
    }
    return table;
}

const std::array<Encoded, 256> kTable = makeTable();

char* writeBytes(char* to, const char* from, const char* end) {
    for (; from != end; ++from) {
        const Encoded& entry = kTable[static_cast<unsigned char>(*from)];
        // Copying all eight bytes is one store; only `size` of them count (the bound leaves
        // room for the last one's rest).
        std::memcpy(to, entry.text.data(), 8);
        to += entry.size;
    }
    return to;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAMVELOR_JSON_SSSE3 1

// Three bytes in four of a catalogue are Cyrillic letters (0xC0 to 0xFF, U+0410 to U+044F: two
// bytes each in UTF-8) and most of the rest plain ASCII: eight bytes of those two kinds are
// turned into their UTF-8 at once. Each byte is made a pair (itself and nothing, or its lead
// byte and its trail byte) and one shuffle, picked by which bytes are letters, closes the gaps.
struct CompactionTable {
    std::array<std::array<unsigned char, 16>, 256> masks{};
    std::array<unsigned char, 256> extra{};
};

CompactionTable makeCompactionTable() {
    CompactionTable table;
    for (unsigned letters = 0; letters < 256; ++letters) {
        auto& mask = table.masks[letters];
        mask.fill(0x80);
        unsigned char at = 0;
        for (unsigned char i = 0; i < 8; ++i) {
            mask[at++] = static_cast<unsigned char>(2 * i);
            if (letters & (1u << i))
                mask[at++] = static_cast<unsigned char>(2 * i + 1);
        }
        table.extra[letters] = static_cast<unsigned char>(at - 8);
    }
    return table;
}

const CompactionTable kCompaction = makeCompactionTable();

__attribute__((target("ssse3"))) char* writeBytesSsse3(char* to, const char* from, const char* end) {
    const __m128i top2 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i top4 = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i leadD0 = _mm_set1_epi8(static_cast<char>(0xD0));
    const __m128i low6 = _mm_set1_epi8(0x3F);
    const __m128i continuation = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i sixteen = _mm_set1_epi8(0x10);
    const __m128i control = _mm_set1_epi8(0x1F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - from >= 8) {
        const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        const __m128i letter = _mm_cmpeq_epi8(_mm_and_si128(in, top2), top2);
        // 0x20 to 0x7F, as signed bytes above 0x1F, less the two that JSON escapes.
        const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(in, quote), _mm_cmpeq_epi8(in, backslash));
        const __m128i plain = _mm_andnot_si128(escaped, _mm_cmpgt_epi8(in, control));
        if ((_mm_movemask_epi8(_mm_or_si128(letter, plain)) & 0xFF) != 0xFF) {
            to = writeBytes(to, from, from + 8);
            from += 8;
            continue;
        }
        const unsigned letters = static_cast<unsigned>(_mm_movemask_epi8(letter)) & 0xFF;
        if (letters == 0) {
            std::memcpy(to, from, 8);
        } else {
            // U+0410 to U+043F lead with 0xD0, U+0440 to U+044F (0xF0 up) with 0xD1; the trail
            // is 0x80 and the code point's low six bits, (byte + 0x10) & 0x3F.
            const __m128i upper = _mm_cmpeq_epi8(_mm_and_si128(in, top4), top4);
            const __m128i lead = _mm_sub_epi8(leadD0, upper);
            const __m128i first = _mm_or_si128(_mm_and_si128(letter, lead), _mm_andnot_si128(letter, in));
            const __m128i trail = _mm_or_si128(_mm_and_si128(_mm_add_epi8(in, sixteen), low6), continuation);
            const __m128i pairs = _mm_unpacklo_epi8(first, trail);
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kCompaction.masks[letters].data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(pairs, mask));
        }
        to += 8 + kCompaction.extra[letters];
        from += 8;
    }
    return writeBytes(to, from, end);
}

#define TAMVELOR_JSON_AVX512 1
// GCC 12's headers leave the unused half of a widened register "uninitialized" and warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Thirty-two bytes at a time where the processor compresses bytes under a mask (AVX-512 VBMI2):
// every byte whose character takes one or two bytes of UTF-8 (all but a few punctuation marks of
// the code page) is made a pair, its UTF-8 lead and trail or itself and nothing, and the
// compression keeps each pair's first byte and a two-byte character's second. The pairs of 0x80
// to 0xFF come from tables by the byte's low six bits (ё is the catalogue's usual one). A block's
// bytes past the text's end are masked out of the load, so nothing past it is read and no tail is
// left over; a block with a byte to escape or a three-byte character goes eight bytes at a time.
struct PairTables {
    // By the low six bits of 0x80 to 0xBF, then of 0xC0 to 0xFF; a lead of 0 marks a character of
    // one or three bytes.
    alignas(64) std::array<unsigned char, 64> lead80{}, leadC0{}, trail80{}, trailC0{};
};

PairTables makePairTables() {
    PairTables tables;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const Encoded& entry = kTable[static_cast<std::size_t>(byte)];
        if (entry.size != 2)
            continue;
        const auto low = static_cast<std::size_t>(byte & 0x3F);
        (byte < 0xC0 ? tables.lead80 : tables.leadC0)[low] = static_cast<unsigned char>(entry.text[0]);
        (byte < 0xC0 ? tables.trail80 : tables.trailC0)[low] = static_cast<unsigned char>(entry.text[1]);
    }
    return tables;
}

const PairTables kPairs = makePairTables();

constexpr std::uint64_t kEvenBits = 0x5555555555555555ull;
constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;

#define TAMVELOR_AVX512_TARGET target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")

__attribute__((TAMVELOR_AVX512_TARGET)) __m256i load32(const std::array<unsigned char, 64>& table, std::size_t at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data() + at));
}

// Each of the 32 bytes' entry in a 64-entry table (bit 5 of `index` picks the table's half) for
// bytes 0x80 to 0xBF, in a second one for 0xC0 to 0xFF.
__attribute__((TAMVELOR_AVX512_TARGET)) __m256i lookUp(__m256i index, __mmask32 fromC0,
                                                       const std::array<unsigned char, 64>& low,
                                                       const std::array<unsigned char, 64>& high) {
    const __m256i fromLow = _mm256_permutex2var_epi8(load32(low, 0), index, load32(low, 32));
    const __m256i fromHigh = _mm256_permutex2var_epi8(load32(high, 0), index, load32(high, 32));
    return _mm256_mask_blend_epi8(fromC0, fromLow, fromHigh);
}

__attribute__((TAMVELOR_AVX512_TARGET)) char* writeBytesAvx512(char* to, const char* from, const char* end) {
    const __m256i space = _mm256_set1_epi8(0x20);
    const __m256i x80 = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i xC0 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    // Byte 2i of the pairs is the first byte of input byte i, byte 2i + 1 its second.
    alignas(64) static constexpr unsigned char kInterleave[64] = {
        0,  32, 1,  33, 2,  34, 3,  35, 4,  36, 5,  37, 6,  38, 7,  39, 8,  40, 9,  41, 10, 42,
        11, 43, 12, 44, 13, 45, 14, 46, 15, 47, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53,
        22, 54, 23, 55, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29, 61, 30, 62, 31, 63};
    const __m512i interleave = _mm512_load_si512(kInterleave);
    while (from < end) {
        const auto left = static_cast<std::size_t>(end - from);
        const std::size_t count = left < 32 ? left : 32;
        const auto valid = static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(count)));
        const __m256i in = _mm256_maskz_loadu_epi8(valid, from);
        const __mmask32 high = _mm256_mask_cmpge_epu8_mask(valid, in, x80);
        // 0x20 to 0x7F, less the two that JSON escapes.
        const __mmask32 plain = valid & ~high & _mm256_cmpge_epu8_mask(in, space) & ~_mm256_cmpeq_epi8_mask(in, quote) &
                                ~_mm256_cmpeq_epi8_mask(in, backslash);
        if (high == 0) {
            if (plain != valid) {
                to = writeBytesSsse3(to, from, from + count);
            } else {
                _mm256_mask_storeu_epi8(to, valid, in);
                to += count;
            }
            from += count;
            continue;
        }
        const __mmask32 fromC0 = _mm256_cmpge_epu8_mask(in, xC0);
        const __m256i lead = lookUp(in, fromC0, kPairs.lead80, kPairs.leadC0);
        const __mmask32 twoBytes = high & _mm256_test_epi8_mask(lead, lead);
        if ((plain | twoBytes) != valid) {
            to = writeBytesSsse3(to, from, from + count);
            from += count;
            continue;
        }
        const __m256i trail = lookUp(in, fromC0, kPairs.trail80, kPairs.trailC0);
        const __m256i first = _mm256_mask_blend_epi8(twoBytes, in, lead);
        const __m512i pairs =
            _mm512_permutexvar_epi8(interleave, _mm512_inserti64x4(_mm512_broadcast_i64x4(first), trail, 1));
        const __mmask64 keep = _pdep_u64(valid, kEvenBits) | _pdep_u64(twoBytes, kOddBits);
        const auto written = static_cast<unsigned>(_mm_popcnt_u64(keep));
        _mm512_mask_storeu_epi8(to, _bzhi_u64(~0ull, written), _mm512_maskz_compress_epi8(keep, pairs));
        to += written;
        from += count;
    }
    return to;
}

#pragma GCC diagnostic pop

#endif

using BytesWriter = char* (*)(char*, const char*, const char*);

struct Way {
    std::string_view name;
    BytesWriter write;
};

// The ways this processor can run, the widest first.
std::vector<Way> waysHere() {
    std::vector<Way> ways;
#ifdef TAMVELOR_JSON_SSSE3
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2"))
        ways.push_back({"avx512", writeBytesAvx512});
    if (__builtin_cpu_supports("ssse3"))
        ways.push_back({"ssse3", writeBytesSsse3});
#endif
    ways.push_back({"bytes", writeBytes});
    return ways;
}

const std::vector<Way>& ways() {
    static const std::vector<Way> here = waysHere();
    return here;
}

char* writeQuoted(BytesWriter write, char* to, std::string_view cp1251) {
    *to++ = '"';
    to = write(to, cp1251.data(), cp1251.data() + cp1251.size());
    *to++ = '"';
    return to;
}

} // namespace

char* writeJsonString(char* to, std::string_view cp1251) {
    // Eight bytes in give at most sixteen out, and the bound gives each byte room for six.
    static const BytesWriter widest = ways().front().write;
    return writeQuoted(widest, to, cp1251);
}

std::vector<std::string_view> jsonStringWays() {
    std::vector<std::string_view> names;
    for (const Way& way : ways())
        names.push_back(way.name);
    return names;
}

char* writeJsonStringBy(std::string_view way, char* to, std::string_view cp1251) {
    for (const Way& each : ways())
        if (each.name == way)
            return writeQuoted(each.write, to, cp1251);
    return writeJsonString(to, cp1251);
}

void appendJsonString(std::string& out, std::string_view cp1251) {
    // A piece at a time through a buffer on the stack: the string grows by what is written,
    // never by a worst case it would clear first.
    constexpr std::size_t kPiece = 256;
    char encoded[jsonStringBound(kPiece)];
    bool first = true;
    do {
        const std::string_view piece = cp1251.substr(0, kPiece);
        cp1251.remove_prefix(piece.size());
        // Each piece is written as a string of its own, less the quotes between pieces.
        const char* from = encoded + (first ? 0 : 1);
        const char* to = writeJsonString(encoded, piece) - (cp1251.empty() ? 0 : 1);
        out.append(from, static_cast<std::size_t>(to - from));
        first = false;
    } while (!cp1251.empty());
}

} // namespace tamvelor::cat
