#include "tools/cat/json_text.h"

#include "catalogue/cp1251.h"

#include <array>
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

bool hasSsse3() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return has;
}
#endif

} // namespace

char* writeJsonString(char* to, std::string_view cp1251) {
    *to++ = '"';
    const char* from = cp1251.data();
    const char* end = from + cp1251.size();
#ifdef TAMVELOR_JSON_SSSE3
    // Eight bytes in give at most sixteen out, and the bound gives each byte room for six.
    to = hasSsse3() ? writeBytesSsse3(to, from, end) : writeBytes(to, from, end);
#else
    to = writeBytes(to, from, end);
#endif
    *to++ = '"';
    return to;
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
