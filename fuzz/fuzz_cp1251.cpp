// Any bytes as Windows-1251 text and as UTF-8. Checks that the code page's decoding and encoding
// are inverse (0x98 aside), that isValidUtf8 agrees with a reading of the well-formed
// sequences table, and that every upper-casing entry point agrees with a table derived here
// from the letters' Unicode pairs.

#include "catalogue/cp1251.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tamvelor;

// Well-formed UTF-8 by the table of valid byte sequences: each lead byte allows its own range
// for the second byte, every later byte is 80..BF.
bool referenceValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead <= 0x7F) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3, low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            length = 3;
        } else if (lead == 0xED) {
            length = 3, high = 0x9F;
        } else if (lead == 0xF0) {
            length = 4, low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4, high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return false;
        for (int k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

// A code point's capital where Unicode pairs it inside the ranges the code page draws from:
// Latin a–z, Cyrillic а–я, and ѐ–џ (U+0450..U+045F) over Ѐ–Џ.
char32_t unicodeCapital(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F)
        return c - 0x50;
    if (c == 0x0491) // ґ
        return 0x0490;
    return c;
}

// A byte's capital is the byte of its character's capital, when the code page holds that capital.
std::array<char, 256> referenceUpperTable() {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t capital = unicodeCapital(decodeCp1251(static_cast<unsigned char>(byte)));
        const auto encoded = encodeCp1251(capital);
        table[byte] = encoded ? *encoded : static_cast<char>(byte);
    }
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<char, 256> kUpper = referenceUpperTable();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every byte string survives the trip through Unicode and back, through UTF-8 and UTF-16,
    // but for 0x98: its stand-in U+0098 is no character a user types, so it encodes to nothing.
    const bool hole = bytes.find('\x98') != std::string_view::npos;
    const std::string utf8 = cp1251ToUtf8(bytes);
    CHECK(isValidUtf8(utf8));
    const auto back = utf8ToCp1251(utf8);
    CHECK(hole ? !back : back && *back == bytes);
    const auto back16 = utf16ToCp1251(cp1251ToUtf16(bytes));
    CHECK(hole ? !back16 : back16 && *back16 == bytes);

    // The same bytes read as UTF-8: the validity check holds against the table, and text the code
    // page can hold comes back exactly.
    CHECK(isValidUtf8(bytes) == referenceValidUtf8(bytes));
    if (isValidUtf8(bytes))
        if (const auto encoded = utf8ToCp1251(bytes))
            CHECK(cp1251ToUtf8(*encoded) == bytes);

    // Upper-casing, by every entry point, at an offset the input chooses so that vector and byte
    // paths meet every alignment.
    std::string expected(bytes);
    for (char& byte : expected)
        byte = kUpper[static_cast<unsigned char>(byte)];
    for (std::size_t i = 0; i < size; ++i)
        CHECK(upperCp1251(bytes[i]) == expected[i]);
    CHECK(upperCased(bytes) == expected);
    const std::size_t offset = size ? data[0] % 16 : 0;
    std::vector<char> buffer(offset + size + 16, '\x01');
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    upperCaseInPlace(buffer.data() + offset, size);
    CHECK(std::string_view(buffer.data() + offset, size) == expected);
    CHECK(buffer[offset + size] == '\x01');
    std::vector<char> copy(offset + size + 16, '\x01');
    copyUpperCased(copy.data() + offset, bytes.data(), size);
    CHECK(std::string_view(copy.data() + offset, size) == expected);
    CHECK(copy[offset + size] == '\x01');
    return 0;
}
