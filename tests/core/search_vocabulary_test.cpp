#include "search/vocabulary.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace std::string_literals;

namespace tamvelor {
namespace {

using test::cp;

// FNV-1a over every item followed by a NUL, so item boundaries and trailing blanks all count.
std::uint64_t checksum(const ItemList& items) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const auto& item : items) {
        for (char byte : item + '\0') {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

// The built-in lists are byte for byte the published tables; the expected sums were computed
// from the tables by an independent Windows-1251 encoder.
TEST(BuiltinVocabulary, ListsAreByteExact) {
    EXPECT_EQ(builtinGenres().size(), 25u);
    EXPECT_EQ(checksum(builtinGenres()), 0x9e41b5926d855ccau);
    EXPECT_EQ(builtinPublishers().size(), 30u);
    EXPECT_EQ(checksum(builtinPublishers()), 0xfc5ee9793e775b49u);
    EXPECT_EQ(builtinPublishers()[2], "1\xD1 "); // digit one, Cyrillic Es, blank
}

struct FormatCase {
    const char* name;
    std::string bytes;
    ItemList items;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class VocabularyFormat : public testing::TestWithParam<FormatCase> {};

// Every line end, the NUL and the untrimmed bytes of the vocabulary file format.
TEST_P(VocabularyFormat, SplitsIntoItems) {
    EXPECT_EQ(parseVocabulary(GetParam().bytes), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Files, VocabularyFormat,
                         testing::Values(FormatCase{"EmptyFileGivesNoItem", "", {}},
                                         FormatCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                                         FormatCase{"LoneLfAndNoFinalLineEnd", "a\nb", {"a", "b"}},
                                         FormatCase{"LoneCr", "a\rb\r", {"a", "b"}},
                                         FormatCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                                         FormatCase{"CrCrLfIsTwoLineEnds", "a\r\r\nb", {"a", "", "b"}},
                                         FormatCase{"FurtherLineEndsAddEmptyItems", "a\n\n", {"a", ""}},
                                         FormatCase{"SingleLineEndIsOneEmptyItem", "\n", {""}},
                                         FormatCase{"EmptyLineInTheMiddle", "a\r\n\r\nb", {"a", "", "b"}},
                                         FormatCase{"NulEndsTheText", "a\nb\0c\nd"s, {"a", "b"}},
                                         FormatCase{"LeadingNulLeavesNothing", "\0a\n"s, {}},
                                         FormatCase{"BlanksAndTabsStay", " a \n\tb\t", {" a ", "\tb\t"}},
                                         FormatCase{"ByteOrderMarkBelongsToTheFirstItem",
                                                    "\xEF\xBB\xBF"
                                                    "a\n",
                                                    {"\xEF\xBB\xBF"
                                                     "a"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file or a folder of that name leaves the built-in list; a file that exists but
// cannot be opened is an error naming its path.
TEST(VocabularyFile, MissingFolderAndUnreadable) {
    test::TempDir dir;
    EXPECT_EQ(loadVocabularyFile((dir.path() / "vendor.txt").string()), std::nullopt);
    EXPECT_EQ(loadVocabularyFile(dir.path().string()), std::nullopt);

    const auto file = dir.write("vendor.txt", cp("Бука \r\nЯвь"));
    EXPECT_EQ(loadVocabularyFile(file.string()), (ItemList{cp("Бука "), cp("Явь")}));

    const test::UnopenablePath unopenable(dir.path() / "genre.txt");
    const std::string path = test::pathBytes(unopenable.path());
    try {
        loadVocabularyFile(path);
        ADD_FAILURE() << "no error";
    } catch (const VocabularyError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
}

// A genre file without a single item would leave no all-genres item: the built-in list stays.
// One empty line is an item, though, and replaces the list.
TEST(VocabularyFile, GenreFileWithoutItemsKeepsTheBuiltinList) {
    test::TempDir dir;
    EXPECT_EQ(loadGenreFile(dir.write("empty.txt", "").string()), std::nullopt);
    EXPECT_EQ(loadGenreFile(dir.write("nul-byte.txt", "\0a\n"s).string()), std::nullopt);
    EXPECT_EQ(loadGenreFile((dir.path() / "missing.txt").string()), std::nullopt);
    EXPECT_EQ(loadGenreFile(dir.write("blank.txt", "\n").string()), ItemList{""});
    EXPECT_EQ(loadGenreFile(dir.write("genre.txt", cp("Все\nГонки")).string()), (ItemList{cp("Все"), cp("Гонки")}));
}

// Keys are the items upper-cased, one per item, in order.
TEST(GenreKeys, UpperCaseEveryItem) {
    const auto keys = makeGenreKeys(builtinGenres());
    ASSERT_EQ(keys.size(), builtinGenres().size());
    EXPECT_EQ(keys[0], cp("ВСЕ ЖАНРЫ"));
    EXPECT_EQ(keys[1], "ADVENTURES");
    EXPECT_EQ(keys[2], "RPG");
    EXPECT_EQ(keys[3], cp("АДДОНЫ"));
    EXPECT_EQ(keys[20], cp("СКРОЛЛ-ШУТЕР"));
}

} // namespace
} // namespace tamvelor
