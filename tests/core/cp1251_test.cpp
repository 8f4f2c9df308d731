#include "catalogue/cp1251.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include "catalogue/windows_api.h"
#else
#include <iconv.h>
#endif

namespace tamvelor {
namespace {

// One byte decoded by the system's own converter: iconv on Linux, code page 1251 on Windows. No
// value where the converter knows no character.
class SystemDecoder {
public:
#ifdef _WIN32
    std::optional<char32_t> decode(char byte) const {
        wchar_t out = 0;
        if (::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, &out, 1) != 1)
            return std::nullopt;
        return static_cast<char32_t>(out);
    }
#else
    SystemDecoder()
        : m_cd(iconv_open("UTF-32LE", "CP1251")) {}
    ~SystemDecoder() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    SystemDecoder(const SystemDecoder&) = delete;
    SystemDecoder& operator=(const SystemDecoder&) = delete;
    bool ready() const {
        return m_cd != reinterpret_cast<iconv_t>(-1);
    }
    std::optional<char32_t> decode(char in) const {
        char32_t out = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        return out;
    }

private:
    iconv_t m_cd;
#endif
};

using test::cp;

// Upper-casing covers every small letter of the code page and nothing else.
TEST(Cp1251, UpperCasesEveryLetterOfTheCodePage) {
    EXPECT_EQ(upperCased(cp("abcxyz абвгдеёжзийклмнопрстуфхцчшщъыьэюя ђѓљњќћџўјґєіѕї")),
              cp("ABCXYZ АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ЂЃЉЊЌЋЏЎЈҐЄІЅЇ"));
    const std::string others = cp("ЁЕ 123 µ№«»—") + std::string("\x98\x00\x0D", 3);
    EXPECT_EQ(upperCased(others), others);
}

TEST(Cp1251, ContainsNeedsANonEmptyNeedle) {
    EXPECT_FALSE(containsText("", ""));
    EXPECT_FALSE(containsText("abc", ""));
    EXPECT_TRUE(containsText("abc", "bc"));
    EXPECT_FALSE(containsText("abc", "cb"));
}

// The decoding table agrees with an independent decoder for every byte but the code page's hole.
TEST(Cp1251, DecodingAgreesWithTheSystemConverter) {
    const SystemDecoder system;
#ifndef _WIN32
    ASSERT_TRUE(system.ready());
#endif
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        const auto out = system.decode(in);
        if (byte == 0x98) {
            EXPECT_EQ(decodeCp1251(0x98), U'\u0098');
            continue;
        }
        ASSERT_TRUE(out) << byte;
        EXPECT_EQ(decodeCp1251(static_cast<unsigned char>(byte)), *out) << byte;
        EXPECT_EQ(encodeCp1251(*out), in) << byte;
    }
}

struct EncodeCase {
    const char* name;
    std::u16string text;
    bool encodable;
};

class Encode : public testing::TestWithParam<EncodeCase> {};

// Text the code page cannot hold has no encoding at all, so no stray byte stands in for it.
TEST_P(Encode, RefusesWhatTheCodePageCannotHold) {
    EXPECT_EQ(utf16ToCp1251(GetParam().text).has_value(), GetParam().encodable);
}

INSTANTIATE_TEST_SUITE_P(Texts, Encode,
                         testing::Values(EncodeCase{"Cyrillic", u"Привет, мир", true}, EncodeCase{"Empty", u"", true},
                                         EncodeCase{"Chinese", u"игра 中", false},
                                         EncodeCase{"Emoji", u"\U0001F600", false},
                                         EncodeCase{"HoleOfTheCodePage", u"\u0098", false},
                                         EncodeCase{"LoneSurrogate", std::u16string(1, char16_t(0xD800)), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251, Utf8RoundTripAndMalformedInput) {
    EXPECT_EQ(utf8ToCp1251("Ёлка"), std::optional<std::string>("\xA8\xEB\xEA\xE0"));
    EXPECT_EQ(cp1251ToUtf8("\xA8\xEB\xEA\xE0\x98"), "Ёлка\xC2\x98");
    EXPECT_FALSE(utf8ToCp1251("\xC0\xAF").has_value()); // overlong
    EXPECT_FALSE(utf8ToCp1251("\xD0").has_value());     // truncated
    EXPECT_TRUE(isValidUtf8("Ёлка 中 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(isValidUtf8("\xE0\x80\x80")); // overlong
}

} // namespace
} // namespace tamvelor
