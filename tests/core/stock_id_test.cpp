#include "catalogue/catalogue.h"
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

} // namespace
} // namespace tamvelor
