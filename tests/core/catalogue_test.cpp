#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "catalogue/large_buffer.h"
#include "catalogue/record_fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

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

// A copy's field views would point into the original's buffer.
static_assert(!std::is_copy_constructible_v<Catalogue> && !std::is_copy_assignable_v<Catalogue>);
static_assert(std::is_nothrow_move_constructible_v<Catalogue>);

// Titles that share their first eight bytes are decided by the rest; equal ones keep file order.
TEST(TitleOrder, LongTitlesWithOneBeginning) {
    const std::string file = titled(cp("Приключения 3"), "a") + titled(cp("Приключения"), "b") +
                             titled(cp("Приключения 10"), "c") + titled(cp("Приключения 3"), "d") +
                             titled(cp("Приключение"), "e") + titled(cp("Приключения 3"), "f");
    const auto catalogue = Catalogue::fromBytes(file);
    std::string ids;
    for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
        ids += catalogue.fieldAt(p, StockId);
    EXPECT_EQ(ids, "ebcadf");
}

// The record table keeps offsets in 32 bits and the points where the high word grows.
TEST(OffsetTable, OffsetsPastFourGibibytes) {
    const std::vector<std::uint64_t> offsets = {
        0, 7, 0xFFFFFFFFull, 0x100000000ull, 0x100000000ull, 0x2FFFFFFF0ull, 0x500000001ull};
    OffsetTable table(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        table.set(i, offsets[i]);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(table[i], offsets[i]) << i;
}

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
    const auto order = catalogue.titleOrder();
    EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), (std::vector<std::uint32_t>{1, 0, 2, 3}));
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

// Titles tied on the sort's whole key, their first 24 bytes, are decided by what follows, up to the
// title's own end: a separator, a CR or a NUL, whatever comes after in the line.
TEST(TitleOrder, TiedTitlesEndWhereTheirFieldEnds) {
    const std::string head = "0123456789abcdefghijklmn";
    const std::string rest(24, '&'); // twelve separators: no field moves to the front
    std::string file;
    file += "&&5&&" + head + "z" + rest + "\n";                              // the title ends at a separator
    file += "&&4&&" + head + "b\r&&a" + rest + "\n";                         // at a CR
    file += "&&3&&" + head + "c" + std::string(1, '\0') + "a" + rest + "\n"; // at a NUL
    file += "&&2&&" + head + rest + "\n";                                    // nothing after the key's bytes
    file += "&&1&&" + head + "b" + rest + "\n";                              // equal to the second record's
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        const auto catalogue = Catalogue::fromBytes(file, nullptr, piece);
        const auto order = catalogue.titleOrder();
        EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), (std::vector<std::uint32_t>{3, 1, 4, 2, 0}))
            << piece;
    }
}

// The work is split into pieces that records cross: every piece size gives the same catalogue,
// searched text and order as one piece for the whole file.
TEST(Catalogue, PiecesGiveTheCatalogueOfOnePiece) {
    std::string file;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i * 7919 % 97);
        file += recordLine({"", n, cp("Игра ") + n, "Game", "g" + n, "", std::string(i % 9 * 5, 'x') + cp("длин"), "",
                            "", "", cp("Издатель") + n, "Dev", ""});
        if (i % 7 == 3)
            file += "\n\r\n&&&\n";
    }
    file += "tail without LF";
    const auto whole = Catalogue::fromBytes(file, nullptr, file.size() + 1);
    const SearchedText& expected = *whole.searchedText();
    for (const std::size_t piece : {1, 2, 3, 16, 61, 500}) {
        const auto pieces = Catalogue::fromBytes(file, nullptr, piece);
        // Without the searched fields: the same records, order, identifiers and positions.
        const auto titlesOnly = Catalogue::fromBytes(file, nullptr, piece, Catalogue::Order::TitleOnly);
        EXPECT_EQ(titlesOnly.searchedText(), nullptr);
        // The same pieces taken one after another by one thread.
        const auto onOneThread = Catalogue::fromBytes(file, nullptr, piece, Catalogue::Order::Title, true);
        for (const Catalogue* got : {&pieces, &titlesOnly, &onOneThread}) {
            ASSERT_EQ(got->recordCount(), whole.recordCount()) << piece;
            EXPECT_EQ(got->consumedBytes(), whole.consumedBytes());
            for (std::uint32_t r = 0; r < whole.recordCount(); ++r) {
                EXPECT_EQ(got->line(r), whole.line(r)) << piece << " " << r;
                EXPECT_EQ(got->recordAt(r), whole.recordAt(r)) << piece << " " << r;
                EXPECT_EQ(got->stockIdsByPosition()[r], whole.stockIdsByPosition()[r]);
                EXPECT_EQ(got->positionsByRecord()[got->recordAt(r)], r);
            }
        }
        for (const Catalogue* withText : {&pieces, &onOneThread}) {
            const SearchedText& got = *withText->searchedText();
            for (auto member : {&SearchedText::vendor, &SearchedText::text, &SearchedText::genre}) {
                const PackedText& a = got.*member;
                const PackedText& b = expected.*member;
                ASSERT_EQ(a.size, b.size) << piece;
                EXPECT_EQ(std::string_view(a.bytes.data(), a.size), std::string_view(b.bytes.data(), b.size));
                for (std::uint32_t r = 0; r <= whole.recordCount(); ++r)
                    EXPECT_EQ(a.start[r], b.start[r]) << piece << " " << r;
            }
        }
    }
    // The searched text holds each record's fields upper-cased, an LF after each, in file order.
    const PackedText& vendor = expected.vendor;
    EXPECT_EQ(std::string_view(vendor.bytes.data() + vendor.start[1], vendor.start[2] - vendor.start[1]),
              cp("ИЗДАТЕЛЬ") + std::to_string(7919 % 97) + "\n");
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

// A whole record from one split reads, field for field, as each field asked for alone: with
// ordinary fields, missing separators, CRs, "&&&", separators past the twelfth and a NUL cut.
TEST(Catalogue, RecordFieldsFromOneSplitMatchFieldByField) {
    std::string bytes = titled("plain", "7");
    bytes += "1&&2&&short\n";
    bytes += "a\rb&&c\r&&d&&&e&&f&&g&&h&&i&&j&&k&&l&&m&&n&&o&&p\n";
    bytes += std::string("x&&9&&cut\0&&a&&b", 17) + "\n";
    bytes += "\n";
    const auto catalogue = Catalogue::fromBytes(bytes);
    ASSERT_EQ(catalogue.recordCount(), 5u);
    for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p) {
        const RecordFields fields = recordFieldsAt(catalogue, p);
        for (int index = Field0; index <= Field12; ++index)
            EXPECT_EQ(fields[static_cast<std::size_t>(index)], catalogue.fieldAt(p, index))
                << "position " << p << ", field " << index;
    }
    EXPECT_EQ(recordFieldsAt(catalogue, 4)[RusName], "plain");
    EXPECT_EQ(recordFieldsAt(catalogue, 4)[StockId], "7");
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
}

// A file that opens as a regular file and then fails every read: no shorter catalogue may come
// of it.
TEST(Catalogue, FailingReadIsAnError) {
#ifdef _WIN32
    GTEST_SKIP() << "needs /proc/self/mem, a Linux file whose reads fail";
#else
    EXPECT_THROW(Catalogue::load("/proc/self/mem"), CatalogueError);
#endif
}

// Bytes appended while the file is read stay out: the catalogue is the file as it was opened.
TEST(Catalogue, FileThatGrowsWhileReadGivesItsSizeAtOpening) {
    class AppendingProgress : public LoadProgress {
    public:
        explicit AppendingProgress(std::filesystem::path file)
            : m_file(std::move(file)) {}
        void setMaximum(std::uint64_t) override {
            std::ofstream(m_file, std::ios::app | std::ios::binary) << titled("C") << titled("D");
        }
        void setPosition(std::uint64_t) override {}

    private:
        std::filesystem::path m_file;
    };
    test::TempDir dir;
    const auto file = dir.write("bdcd.txt", titled("B") + titled("A"));
    AppendingProgress progress(file);
    const auto catalogue = Catalogue::load(file.string(), &progress);
    EXPECT_EQ(titlesInOrder(catalogue), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(catalogue.consumedBytes(), 2 * titled("A").size());
}

// A file cut short while it is read gives the records that were there before the cut.
TEST(Catalogue, FileThatShrinksWhileReadGivesWhatWasThere) {
    class CuttingProgress : public LoadProgress {
    public:
        CuttingProgress(std::filesystem::path file, std::uintmax_t size)
            : m_file(std::move(file))
            , m_size(size) {}
        void setMaximum(std::uint64_t) override { std::filesystem::resize_file(m_file, m_size); }
        void setPosition(std::uint64_t) override {}

    private:
        std::filesystem::path m_file;
        std::uintmax_t m_size;
    };
    test::TempDir dir;
    const auto file = dir.write("bdcd.txt", titled("C") + titled("B") + titled("A"));
    CuttingProgress progress(file, titled("C").size() + titled("B").size() + 3);
    const auto catalogue = Catalogue::load(file.string(), &progress);
    EXPECT_EQ(titlesInOrder(catalogue), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(catalogue.consumedBytes(), 2 * titled("A").size());
    EXPECT_EQ(catalogue.searchedText()->text.recordCount(), 2u);
}

TEST(Catalogue, LoadsFromFile) {
    test::TempDir dir;
    const auto file = dir.write("bdcd.txt", titled("B") + titled("A"));
    const auto catalogue = Catalogue::load(file.string());
    EXPECT_EQ(titlesInOrder(catalogue), (std::vector<std::string>{"A", "B"}));
}

} // namespace
} // namespace tamvelor
