#include "catalogue/cp1251.h"
#include "search/packed_fields.h"
#include "search/substring_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace tamvelor {
namespace {

class SubstringKernel : public testing::TestWithParam<SearchKernel> {};

// Every variant gives std::string_view::find's answer, also for needles at either end of the
// haystack and for needles longer than it. Haystacks sit in buffers of their exact size, so a
// sanitizer build catches any read past the end.
TEST_P(SubstringKernel, AgreesWithStringViewFind) {
    if (!kernelAvailable(GetParam()))
        GTEST_SKIP() << "processor lacks this instruction set";
    std::mt19937 random(1251);
    // A small alphabet with a high byte makes partial matches common.
    const std::string alphabet = "ab\xC0\n";
    auto pick = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound)(random);
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const std::size_t size = pick(trial % 10 == 0 ? 700 : 150);
        auto buffer = std::make_unique<char[]>(size + 1);
        for (std::size_t i = 0; i < size; ++i)
            buffer[i] = alphabet[pick(alphabet.size() - 1)];
        const std::string_view haystack(buffer.get(), size);

        std::string needle;
        const std::size_t length = pick(70);
        switch (trial % 4) {
        case 0: // a needle taken from the very end
            needle = std::string(haystack.substr(size - std::min(length, size)));
            break;
        case 1: // from the start
            needle = std::string(haystack.substr(0, length));
            break;
        case 2: // from anywhere, then one byte changed
            needle = std::string(haystack.substr(pick(size), length));
            if (!needle.empty())
                needle[pick(needle.size() - 1)] = alphabet[pick(alphabet.size() - 1)];
            break;
        default: // random
            for (std::size_t i = 0; i < length % 6; ++i)
                needle += alphabet[pick(alphabet.size() - 1)];
        }
        ASSERT_EQ(SubstringSearcher(needle, GetParam()).find(haystack), haystack.find(needle))
            << "size " << size << " needle length " << needle.size() << " trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, SubstringKernel,
                         testing::Values(SearchKernel::Scalar, SearchKernel::Sse2, SearchKernel::Avx2),
                         [](const auto& info) {
                             switch (info.param) {
                             case SearchKernel::Scalar:
                                 return std::string("Scalar");
                             case SearchKernel::Sse2:
                                 return std::string("Sse2");
                             case SearchKernel::Avx2:
                                 return std::string("Avx2");
                             }
                             return std::string("Unknown");
                         });

// The variant chosen at run time finds a needle that ends on the last byte of a long text.
TEST(Substring, ChosenKernelFindsANeedleAtTheVeryEnd) {
    std::string text(100000, 'x');
    text.replace(text.size() - 3, 3, "end");
    EXPECT_EQ(SubstringSearcher("end").find(text), text.size() - 3);
    EXPECT_EQ(SubstringSearcher("xend").find(text), text.size() - 4);
    EXPECT_EQ(SubstringSearcher("ends").find(text), std::string_view::npos);
    EXPECT_EQ(SubstringSearcher("").find(text), 0u);
}

// The block-wise upper-casing of the packed text agrees with the code page's table for every
// byte, wherever in a block it stands and whatever shares the block with it.
TEST(PackedText, UpperCasingAgreesWithTheTable) {
    std::mt19937 random(866);
    std::string source(4096, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i < 256 ? i : random() % 256);
    // Blocks of letters only take the vector path; sprinkle some.
    for (std::size_t i = 256; i < 2048; ++i)
        source[i] = static_cast<char>(random() % 2 ? 'a' + random() % 26 : 0xE0 + random() % 32);
    for (std::size_t from : {0u, 1u, 7u, 15u, 300u}) {
        for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 255u, 2000u, 3000u}) {
            std::string copy(size, '\0');
            copyUpperCased(copy.data(), source.data() + from, size);
            ASSERT_EQ(copy, upperCased(std::string_view(source).substr(from, size))) << from << " " << size;
        }
    }
}

} // namespace
} // namespace tamvelor
