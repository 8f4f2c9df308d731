#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tamvelor {
namespace {

using test::cp;
using test::recordLine;

std::string titled(std::string_view title, std::string_view id = "1") {
    return recordLine({"", id, title, "", "", "", "", "", "", "", "", "", ""});
}

std::vector<std::string> titlesInOrder(const Catalogue& catalogue) {
    std::vector<std::string> titles;
    for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
        titles.emplace_back(catalogue.fieldAt(p, RusName));
    return titles;
}

class RecordingProgress : public LoadProgress {
public:
    void setMaximum(std::uint64_t bytes) override { maximum = bytes; }
    void setPosition(std::uint64_t bytes) override { positions.push_back(bytes); }
    std::uint64_t maximum = 0;
    std::vector<std::uint64_t> positions;
};

// The worked example of the title order: codes decide, a prefix comes first, no case folding.
TEST(TitleOrder, SortsByUnsignedCodesWithPrefixesFirst) {
    const std::vector<std::string> sorted = {"",          "Zoo",         "apple",      cp("Ёлка"), cp("ёжик"),
                                             cp("Арбуз"), cp("Арбуз 2"), cp("Яблоко"), cp("арбуз")};
    std::string file;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        file += titled(*it);
    EXPECT_EQ(titlesInOrder(Catalogue::fromBytes(file)), sorted);
}

// Equal titles keep their file order, whatever else stands between them.
TEST(TitleOrder, EqualTitlesStayInFileOrder) {
    const auto catalogue = Catalogue::fromBytes(titled(cp("Яблоко"), "a") + titled(cp("Арбуз"), "b") +
                                                titled(cp("Яблоко"), "c") + titled(cp("арбуз"), "d"));
    EXPECT_EQ(catalogue.titleOrder(), (std::vector<std::uint32_t>{1, 0, 2, 3}));
}

// Titles that share their first bytes are ordered by the bytes after them; equal ones keep file order.
TEST(TitleOrder, LongTitlesSharingABeginning) {
    const std::vector<std::string> sorted = {"abcdefgh",
                                             "abcdefgh",
                                             "abcdefgh\x01",
                                             "abcdefghA",
                                             "abcdefghA b",
                                             cp("Звёздный десант: Б"),
                                             cp("Звёздный десант: Бб"),
                                             cp("Звёздный десант: б")};
    const std::vector<int> fileOrder = {4, 1, 6, 0, 7, 3, 5, 2};
    std::string file;
    for (int index : fileOrder)
        file += titled(sorted[index], std::to_string(index));
    const auto catalogue = Catalogue::fromBytes(file);
    EXPECT_EQ(titlesInOrder(catalogue), sorted);
    EXPECT_EQ(catalogue.fieldAt(0, StockId), "1"); // the first "abcdefgh" in the file
    EXPECT_EQ(catalogue.fieldAt(1, StockId), "0");
}

// A NUL that cuts a record short leaves its missing fields empty, never out of range.
TEST(Catalogue, MissingFieldsReadAsEmpty) {
    std::string line("x\0", 2);
    for (int i = 0; i < 12; ++i)
        line += "&&";
    const auto cut = Catalogue::fromBytes(line + "\n" + titled("y"));
    ASSERT_EQ(cut.recordCount(), 2u);
    ASSERT_EQ(cut.fields(0).size(), 1u);
    EXPECT_EQ(cut.field(0, Creator), "");
    EXPECT_EQ(cut.fieldAt(0, RusName), "");
}

struct LoadCase {
    const char* name;
    std::string bytes;
    std::uint32_t records;
    std::uint64_t progressEnd;
};

class LoadShapes : public testing::TestWithParam<LoadCase> {};

// Only LFs end records, and the progress bar stops at the offset just past the last one.
TEST_P(LoadShapes, CountsRecordsAndEndsProgressPastTheLastLf) {
    RecordingProgress progress;
    const auto catalogue = Catalogue::fromBytes(GetParam().bytes, &progress);
    EXPECT_EQ(catalogue.recordCount(), GetParam().records);
    EXPECT_EQ(catalogue.slotCount(), GetParam().records + 1);
    EXPECT_TRUE(catalogue.fields(catalogue.recordCount()).empty());
    EXPECT_EQ(progress.maximum, GetParam().bytes.size());
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.back(), GetParam().progressEnd);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadShapes,
                         testing::Values(LoadCase{"Empty", "", 0, 0},
                                         LoadCase{"TextAfterLastLfIsDropped", "a&&b\ncd", 1, 5},
                                         LoadCase{"CrOnlyLineEndsHoldNoRecord", "a\rb\rc\r", 0, 0},
                                         LoadCase{"OnlyLineFeeds", "\n\n\n", 3, 3},
                                         LoadCase{"CrLfFile", "a\r\nb\r\n", 2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Well past any 16-bit counter: every record loads and keeps its place in the order.
TEST(Catalogue, LoadsMoreThan65535Records) {
    constexpr std::uint32_t kCount = 70000;
    std::string file;
    for (std::uint32_t i = 0; i < kCount; ++i)
        file += titled(std::to_string(kCount - 1 - i), std::to_string(i));
    const auto catalogue = Catalogue::fromBytes(file);
    ASSERT_EQ(catalogue.recordCount(), kCount);
    EXPECT_EQ(catalogue.fieldAt(0, RusName), "0");
    EXPECT_EQ(catalogue.recordAt(0), kCount - 1);
    EXPECT_EQ(catalogue.fieldAt(kCount - 1, RusName), "9999");
    EXPECT_EQ(catalogue.fieldAt(kCount - 1, StockId), "60000");
}

// A catalogue that cannot be read is an error naming its path; root cannot read a path
// that runs through a regular file either.
TEST(Catalogue, UnreadableFileReportsItsPath) {
    test::TempDir dir;
    const auto plain = dir.write("plain", "x");
    const std::string through = (plain / "bdcd.txt").string();
    try {
        Catalogue::load(through);
        FAIL() << "no error";
    } catch (const CatalogueError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + through);
    }
    EXPECT_THROW(Catalogue::load(dir.path().string()), CatalogueError);
    // Opens as a regular file, then every read fails: no shorter catalogue may come of it.
    EXPECT_THROW(Catalogue::load("/proc/self/mem"), CatalogueError);
}

TEST(Catalogue, LoadsFromFile) {
    test::TempDir dir;
    const auto file = dir.write("bdcd.txt", titled("B") + titled("A"));
    const auto catalogue = Catalogue::load(file.string());
    EXPECT_EQ(titlesInOrder(catalogue), (std::vector<std::string>{"A", "B"}));
}

} // namespace
} // namespace tamvelor
