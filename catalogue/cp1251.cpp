/*
 * Converts text between Windows-1251 bytes and Unicode, and upper-cases such bytes. Decoding and
 * encoding read the same upper-half table, one by index and the other by searching it, so the two
 * directions agree except at 0x98, which decodes but is refused on the way back. UTF-8 input
 * passes through one strict decoder, shared by the validity check and the conversion. Upper-casing
 * looks bytes up in a second table built at compile time, with a vector path that must give the
 * same result. Both tables are constant, so calls share no changing state and may come in any
 * order.
 */
#include "cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamvelor {
namespace {

// Indexed by the byte minus 0x80: byte 0xC0 reads entry 64, U+0410. The position of an entry is
// its meaning, since encodeCp1251 turns it back into a byte.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Cyrillic letters outside а–я whose small and capital forms both live in the code page.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kOtherLetters = {{
    {0x90, 0x80}, // ђ Ђ
    {0x83, 0x81}, // ѓ Ѓ
    {0x9A, 0x8A}, // љ Љ
    {0x9C, 0x8C}, // њ Њ
    {0x9D, 0x8D}, // ќ Ќ
    {0x9E, 0x8E}, // ћ Ћ
    {0x9F, 0x8F}, // џ Џ
    {0xA2, 0xA1}, // ў Ў
    {0xBC, 0xA3}, // ј Ј
    {0xB4, 0xA5}, // ґ Ґ
    {0xBA, 0xAA}, // є Є
    {0xB3, 0xB2}, // і І
    {0xBE, 0xBD}, // ѕ Ѕ
    {0xBF, 0xAF}, // ї Ї
    {0xB8, 0xA8}, // ё Ё
}};

// Starts as the identity, so a byte that no later step overwrites maps to itself.
constexpr std::array<unsigned char, 256> makeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (int byte = 'a'; byte <= 'z'; ++byte)
        table[byte] = static_cast<unsigned char>(byte - 0x20);
    // The counter is an int because an unsigned char would wrap after 0xFF and never end the loop.
    for (int byte = 0xE0; byte <= 0xFF; ++byte)
        table[byte] = static_cast<unsigned char>(byte - 0x20);
    for (auto [small, capital] : kOtherLetters)
        table[small] = capital;
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = makeUpperTable();

// Decodes one UTF-8 sequence at `pos`; malformed input (overlong forms, surrogates,
// truncation) gives no value.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos) {
    // The caller must keep `pos` inside the text. It moves only on success; after a failure it
    // still points at the bad lead byte.
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // A continuation byte in lead position (0x80–0xBF) or a lead from 0xF8 up.
        return std::nullopt;
    }
    // Must come before the loop, which reads up to `length` - 1 bytes past the lead.
    if (pos + length > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto cont = static_cast<unsigned char>(text[pos + i]);
        if ((cont & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = U+0416.
        cp = (cp << 6) | (cont & 0x3F);
    }
    // The smallest code point that needs each length, indexed by that length. C0 AF decodes to
    // 0x2F, below the 0x80 of two bytes, and is refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return cp;
}

} // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC takes this branch and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char upperCp1251(char byte) {
    // Plain char may be signed, so without the cast a byte from 0x80 up would give a negative
    // index.
    return static_cast<char>(kUpper[static_cast<unsigned char>(byte)]);
}

void copyUpperCased(char* destination, const char* source, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Small letters are a–z and а–я, each 0x20 above its capital; the other small letters of
    // the code page lie in 0x80–0xBF among signs, so a block holding any byte of that range
    // takes the table instead. Compares are signed, so the ranges are shifted to fit them.
    const __m128i latinShift = _mm_set1_epi8(static_cast<char>(128 - 'a'));
    // The shift moves 'a' to -128 and 'z' to -103, so one signed compare with -102 picks out
    // exactly the 26 letters; '{' lands on -102 and stays out.
    const __m128i latinBound = _mm_set1_epi8(static_cast<char>(-128 + 26));
    const __m128i cyrillicFrom = _mm_set1_epi8(static_cast<char>(0xE0 - 1));
    // As signed values 0x80–0xBF are -128 to -65, the only ones below 0xC0 (-64).
    const __m128i upperHalfBound = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i zero = _mm_setzero_si128();
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (_mm_movemask_epi8(_mm_cmplt_epi8(bytes, upperHalfBound))) {
            for (std::size_t k = i; k < i + 16; ++k)
                destination[k] = upperCp1251(source[k]);
            continue;
        }
        const __m128i latin = _mm_cmplt_epi8(_mm_add_epi8(bytes, latinShift), latinBound);
        // ASCII bytes are positive and also exceed 0xDF (-33) when signed, hence the second
        // compare with zero.
        const __m128i cyrillic = _mm_and_si128(_mm_cmpgt_epi8(bytes, cyrillicFrom), _mm_cmplt_epi8(bytes, zero));
        const __m128i small = _mm_or_si128(latin, cyrillic);
        // The block was loaded whole before this store, which is what lets source and destination
        // be the same buffer.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                         _mm_sub_epi8(bytes, _mm_and_si128(small, caseBit)));
    }
#endif
    // The last bytes, fewer than sixteen, or the whole text where SSE2 is absent.
    for (; i < size; ++i)
        destination[i] = upperCp1251(source[i]);
}

void upperCaseInPlace(char* data, std::size_t size) {
    copyUpperCased(data, data, size);
}

std::string upperCased(std::string_view text) {
    std::string result(text);
    upperCaseInPlace(result.data(), result.size());
    return result;
}

// find reports an empty needle at position 0, so it is ruled out first.
bool containsText(std::string_view text, std::string_view needle) {
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool titleLess(std::string_view a, std::string_view b) {
    // char_traits<char> compares as unsigned char, and a prefix sorts first.
    return a < b;
}

char32_t decodeCp1251(unsigned char byte) {
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

std::string cp1251ToUtf8(std::string_view text) {
    std::string out;
    // An estimate, not a bound: U+20AC takes three bytes, and the string then grows.
    out.reserve(text.size() * 2);
    for (char byte : text)
        appendUtf8(out, decodeCp1251(static_cast<unsigned char>(byte)));
    return out;
}

std::u16string cp1251ToUtf16(std::string_view text) {
    // Every table entry fits one UTF-16 unit, so the result has as many units as the text has
    // bytes.
    std::u16string out(text.size(), u'\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char byte) { return static_cast<char16_t>(decodeCp1251(static_cast<unsigned char>(byte))); });
    return out;
}

std::optional<char> encodeCp1251(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    // The table does hold 0x0098, so without this test the search below would find it and return
    // byte 0x98.
    if (codePoint == 0x98) // the code page's hole: never produced from user text
        return std::nullopt;
    const auto* found = std::find(kUpperHalf.begin(), kUpperHalf.end(), codePoint);
    if (found == kUpperHalf.end())
        return std::nullopt;
    // U+0416 stands at entry 70, giving 0x80 + 70 = 0xC6.
    return static_cast<char>(0x80 + (found - kUpperHalf.begin()));
}

std::optional<std::string> utf16ToCp1251(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        // A surrogate half is never a character of the code page, paired or not.
        const auto byte = encodeCp1251(unit);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        if (!nextUtf8(text, pos))
            return false;
    return true;
}

// Malformed UTF-8 and a character outside the code page both give no value, and the caller cannot
// tell them apart. Empty text gives an empty string, which is a value.
std::optional<std::string> utf8ToCp1251(std::string_view text) {
    std::string out;
    // Enough for any input: each code point takes at least one byte and yields one.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto cp = nextUtf8(text, pos);
        if (!cp)
            return std::nullopt;
        const auto byte = encodeCp1251(*cp);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

} // namespace tamvelor
