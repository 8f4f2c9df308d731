#include "catalogue/catalogue.h"
#include "catalogue/listing.h"
#include "catalogue/stock_id.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tamvelor {
namespace {

struct ValueCase {
    const char* text;
    std::int32_t value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> " << c.value;
}

class StockIdValue : public testing::TestWithParam<ValueCase> {};

TEST_P(StockIdValue, ReadsTheText) {
    EXPECT_EQ(stockIdValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StockIdValue,
    testing::Values(ValueCase{"12", 12}, ValueCase{"012", 12}, ValueCase{"+12", 12}, ValueCase{"$C", 12},
                    ValueCase{"0xC", 12}, ValueCase{"0Xc", 12}, ValueCase{"x0C", 12}, ValueCase{"X0c", 12},
                    ValueCase{"   12", 12}, ValueCase{"-7", -7}, ValueCase{"12 ", 0}, ValueCase{"12A", 0},
                    ValueCase{"-", 0}, ValueCase{"$", 0}, ValueCase{"0x", 0}, ValueCase{"-$C", 0}, ValueCase{"+0x1", 0},
                    ValueCase{"", 0}, ValueCase{"   ", 0}, ValueCase{"2147483648", 0},
                    ValueCase{"-2147483648", INT32_MIN}, ValueCase{"2147483647", INT32_MAX},
                    ValueCase{"-2147483649", 0}, ValueCase{"$FFFFFFFF", -1}, ValueCase{"$000000001", 1},
                    ValueCase{"$100000000", 0}, ValueCase{"\t12", 0}, ValueCase{"00000000000000000012", 12}));

// A written zero is a number; text that merely reads as 0 is not.
TEST(ParseStockId, TellsAWrittenZeroFromNoNumber) {
    for (const char* zero : {"0", "-0", "+0", "000", "$0", "0x0", "  0"})
        EXPECT_EQ(parseStockId(zero), 0) << zero;
    for (const char* none : {"", "abc", "12 ", "0x", "-$C", "2147483648", "\t0"})
        EXPECT_FALSE(parseStockId(none).has_value()) << none;
}

std::string record(std::string_view id, std::string_view title) {
    return test::recordLine({"", id, title, "", "", "", "", "", "", "", "", "", ""});
}

// Identifiers of equal value all lead to the first position in title order that has it.
TEST(FindPositionById, CollidingValuesFindTheFirstPosition) {
    const auto catalogue =
        Catalogue::fromBytes(record("012", "C") + record("x0C", "A") + record("abc", "B") + record("7", "D"));
    IdIndex index;
    EXPECT_EQ(index.findPositionById("7"), -1); // not built yet
    index.build(catalogue);
    EXPECT_EQ(index.findPositionById("12"), 0);
    EXPECT_EQ(index.findPositionById("$C"), 0);
    EXPECT_EQ(index.findPositionById("nothing"), 1); // value 0, like "abc" at position 1
    EXPECT_EQ(index.findPositionById("7"), 3);
    EXPECT_EQ(index.findPositionById("8"), -1);
}

// Titles that share their first eight bytes are ordered by the rest; each identifier moves with
// its record.
TEST(FindPositionById, IdentifiersFollowTheirRecordsPastTheTitlePrefix) {
    const auto catalogue =
        Catalogue::fromBytes(record("3", "Longtitle C") + record("1", "Longtitle A") + record("2", "Longtitle B"));
    IdIndex index;
    index.build(catalogue);
    for (std::int32_t position = 0; position < 3; ++position)
        EXPECT_EQ(index.idAt(static_cast<std::uint32_t>(position)), position + 1);
}

struct Notice {
    std::size_t rowCount;
    std::string row1Id;
    bool operator==(const Notice&) const = default;
};

class ListingNotifications : public testing::Test {
protected:
    void watch(const Catalogue& catalogue) {
        listing.onSelectCell([this](int column, std::size_t row) {
            EXPECT_EQ(column, 0);
            EXPECT_EQ(row, 1u);
            notices.push_back({listing.rowCount(), std::string(listing.cell(1, 0))});
        });
        fillGrid(catalogue, listing, index);
    }
    Listing listing;
    IdIndex index;
    std::vector<Notice> notices;
};

// Filling notifies once, before any row is written, and then holds every record in title order.
TEST_F(ListingNotifications, FillGridNotifiesBeforeRowsAreWritten) {
    const auto catalogue = Catalogue::fromBytes(record("20", "B") + record("10", "A") + record("30", "C"));
    watch(catalogue);
    EXPECT_EQ(notices, (std::vector<Notice>{{4, ""}}));
    EXPECT_EQ(listing.cell(1, 0), "10");
    EXPECT_EQ(listing.cell(3, 1), "C");
    EXPECT_EQ(listing.cell(0, 0), "#");
}

// Only a change of the row count notifies; one record keeps the count at 2 throughout.
TEST_F(ListingNotifications, OnlyARowCountChangeNotifies) {
    const auto one = Catalogue::fromBytes(record("5", "A"));
    watch(one);
    EXPECT_TRUE(notices.empty());
    listing.setRowCount(2);
    EXPECT_TRUE(notices.empty());
    listing.setRowCount(3);
    EXPECT_EQ(notices, (std::vector<Notice>{{3, "5"}}));
}

// A cleared row names no record, and its identifier cell reads as empty text.
TEST_F(ListingNotifications, ClearedRowIsEmpty) {
    const auto catalogue = Catalogue::fromBytes(record("20", "B") + record("10", "A"));
    watch(catalogue);
    listing.clearRow(1);
    EXPECT_EQ(listing.cell(1, 0), "");
    EXPECT_FALSE(listing.rowPosition(1).has_value());
    EXPECT_EQ(listing.rowPosition(2), 1u);
}

// The listing row shows StockId, RusName, EngName, Genre and NumCD.
TEST(Listing, RowShowsItsFiveFields) {
    const auto catalogue = Catalogue::fromBytes(test::recordLine(
        {"f0", "id", "rus", "eng", "genre", "short", "long", "sys", "2", "price", "vendor", "creator", "f12"}));
    Listing listing;
    IdIndex index;
    fillGrid(catalogue, listing, index);
    std::vector<std::string> cells;
    for (int column = 0; column < Listing::kColumnCount; ++column)
        cells.emplace_back(listing.cell(1, column));
    EXPECT_EQ(cells, (std::vector<std::string>{"id", "rus", "eng", "genre", "2"}));
}

} // namespace
} // namespace tamvelor
