/*
 * Checks how one catalogue line is divided into fields by three routes: splitFields filling a
 * vector, and splitFirstFields filling a fixed array, with or without the LineScan that scanLine
 * makes first. The table-driven test holds the first and the scanned route against field lists
 * written out by hand. The offset test then holds the scanned route against the unscanned one, and
 * the scan's own facts against plain string searches. A scan must come from the same record it is
 * passed with.
 */
#include "catalogue/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace tamvelor {
namespace {

struct SplitCase {
    const char* name;
    // A std::string with its own length, so a NUL inside the record and the bytes after it reach
    // the split.
    std::string record;
    std::vector<std::string> fields;
};

// The separator goes only between pieces, so count pieces hold count - 1 separators: pieces(3) is
// "p0&&p1&&p2".
std::string pieces(int count, const std::string& separator = "&&") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? separator : "") + std::string("p") + std::to_string(i);
    return text;
}

// Both ends are included: names(0, 12) gives thirteen names, matching pieces(13).
std::vector<std::string> names(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::string("p").append(std::to_string(i)));
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What an empty line gives: twelve fields, not thirteen, because an empty last piece adds none.
const std::vector<std::string> kTwelveEmpty(12, "");

class SplitFields : public testing::TestWithParam<SplitCase> {};

// Every row of the format's field-split table, byte for byte.
TEST_P(SplitFields, GivesTheFieldsOfTheFormat) {
    std::vector<std::string_view> got;
    splitFields(GetParam().record, got);
    // Copied into strings because vectors of views and of strings do not compare directly.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().fields);

    // The split from one scan of the line gives the same fields.
    std::string_view first[Field12 + 1];
    const int count = splitFirstFields(GetParam().record, scanLine(GetParam().record), first, Field12 + 1);
    // splitFields may give more fields than the array holds: OtherCrBreaksTheField yields
    // fourteen, so only the first Field12 + 1 are compared.
    EXPECT_EQ(std::vector<std::string>(first, first + count),
              std::vector<std::string>(got.begin(), got.begin() + std::min<std::size_t>(got.size(), Field12 + 1)));
}

// With fewer than twelve separators, the shortfall becomes empty fields in front: pieces(4) has
// three, so nine come first. Separators behind a NUL still count: "p0&&p1&&ab\0cd&&p3" also gets
// nine, though its text stops at "ab". In the spliced cases substr(4) drops "p0&&" and substr(8)
// drops "p0&&p1&&".
INSTANTIATE_TEST_SUITE_P(
    Format, SplitFields,
    testing::Values(
        SplitCase{"ThirteenPieces", pieces(13), names(0, 12)},
        SplitCase{"EmptyLastPieceGivesTwelveFields", pieces(12) + "&&", names(0, 11)},
        SplitCase{"CrLfLineEndDropsTheCr", pieces(13) + "\r", names(0, 12)},
        SplitCase{"CrLfWithEmptyLastPieceKeepsAnEmptyField12", pieces(12) + "&&\r",
                  names(0, 11) + std::vector<std::string>{""}},
        SplitCase{"MoreSeparatorsJoinTheRestIntoField12", pieces(14),
                  names(0, 11) + std::vector<std::string>{"p12&&p13"}},
        SplitCase{"ElevenSeparatorsShiftEveryPieceUp", pieces(12), std::vector<std::string>{""} + names(0, 11)},
        SplitCase{"ThreeSeparatorsLeaveNineEmptyFirst", pieces(4), std::vector<std::string>(9, "") + names(0, 3)},
        SplitCase{"FewSeparatorsWithEmptyLastPiece", "a&&b&&",
                  std::vector<std::string>(10, "") + std::vector<std::string>{"a", "b"}},
        SplitCase{"EmptyLine", "", kTwelveEmpty}, SplitCase{"SingleCr", "\r", std::vector<std::string>(13, "")},
        SplitCase{"CrBeforeSeparatorMergesIntoOneBreak", "p0\r&&" + pieces(13).substr(4), names(0, 12)},
        SplitCase{"OtherCrBreaksTheField", "p0&&p1\rX&&" + pieces(13).substr(8),
                  std::vector<std::string>{"p0", "p1", "X"} + names(2, 12)},
        SplitCase{"ThreeAmpersandsStartTheNextPiece", "p0&&&p1&&" + pieces(13).substr(8),
                  std::vector<std::string>{"p0", "&p1"} + names(2, 12)},
        SplitCase{"SingleAmpersandIsText", "a&b&&" + pieces(13).substr(4),
                  std::vector<std::string>{"a&b"} + names(1, 12)},
        SplitCase{"NulEndsTheRecordAfterItsText", "p0&&p1&&ab\0cd&&p3"s,
                  std::vector<std::string>(9, "") + std::vector<std::string>{"p0", "p1", "ab"}},
        SplitCase{"NulAtAFieldStartGivesNoField", "p0&&\0p1&&p2"s,
                  std::vector<std::string>(10, "") + std::vector<std::string>{"p0"}},
        SplitCase{"TwoCrsGiveAnEmptyFieldBetween", "a\r\rb",
                  std::vector<std::string>(12, "") + std::vector<std::string>{"a", "", "b"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The one-pass scan against the plain reading of each fact, with the bytes that matter at every
// offset around the sixteen- and thirty-two-byte steps of the scan and of the split's own search
// (a separator whose second '&' is the next step's first, "&&&" and "&&&&" across a step).
TEST(ScanLine, AgreesWithTheSplitAtEveryOffset) {
    // The NUL mark needs its explicit length, or it would be an empty string. The last mark parts
    // two ampersands with a high byte, so they form no separator.
    const std::vector<std::string> marks = {"&&",   "&&&",   "&&&&", "&&&&&", "\r", "\r&&", std::string("\0&&", 3),
                                            "\xE0", "&\x98&"};
    for (const std::string& mark : marks) {
        for (std::size_t at = 0; at < 72; ++at) {
            // The first base has no separators, so the split pads the front; the second already
            // has twelve, so added ones fall beyond the usual count.
            for (const std::string& base : {std::string(96, 'x'), pieces(13) + std::string(60, 'y')}) {
                std::string record = base;
                record.insert(std::min(at, record.size()), mark);
                // Nineteen is no multiple of sixteen, so the two marks sit at different places
                // within a step. The furthest insertion is at 71 + 19 = 90, inside even the
                // 96-byte base.
                record.insert(std::min(at + 19, record.size()), mark);
                SCOPED_TRACE(testing::Message() << "mark " << testing::PrintToString(mark) << " at " << at);
                const LineScan scan = scanLine(record);
                EXPECT_EQ(scan.separators, countSeparators(record));
                EXPECT_EQ(scan.firstCr, record.find('\r'));
                EXPECT_EQ(scan.firstNul, record.find('\0'));
                // Both bases are ASCII, so the marks' two high bytes are the only ones to look
                // for.
                EXPECT_EQ(scan.highBytes, record.find_first_of("\xE0\x98") != std::string::npos);
                std::string_view plain[Field12 + 1], scanned[Field12 + 1];
                EXPECT_EQ(splitFirstFields(record, scan, scanned, Field12 + 1),
                          splitFirstFields(record, plain, Field12 + 1));
                // Every slot is compared, not just the returned count: views start out empty, so a
                // stray write past the count would show.
                for (int i = 0; i <= Field12; ++i)
                    EXPECT_EQ(scanned[i], plain[i]) << "field " << i;
            }
        }
    }
}

} // namespace
} // namespace tamvelor
