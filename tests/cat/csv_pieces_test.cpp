// A CSV file is read in pieces as the parse goes: a row, a quoted cell, a CR LF or the first
// rows the delimiter is sniffed from may straddle a piece's end, and the rows must come out as
// they do from the whole text in memory. Each table is read in pieces of every size from 1 byte
// up, and against the whole.

#include "test_support.h"

#include "tools/cat/csv_reader.h"

#include "catalogue/cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tamvelor::cat {
namespace {

// The rows a reader hands on, and how it ended.
struct Rows : RowSink {
    std::string seen;
    void cellText(CellText text) override { seen += text == CellText::Utf8 ? "utf8\n" : "cp1251\n"; }
    void row(std::uint64_t number, std::vector<std::string>& cells) override {
        seen += std::to_string(number) + ":";
        for (const std::string& cell : cells)
            seen += "[" + cell + "]";
        seen += "\n";
    }
};

std::string readWhole(std::string_view text) {
    Rows rows;
    try {
        CsvOptions options{"t.csv", {}, {}, {}};
        const CsvFormat format = readCsv(text, options, rows);
        rows.seen += format.encoding + " '" + format.delimiter + "'";
    } catch (const TableError& error) {
        rows.seen += error.what();
    }
    return rows.seen;
}

std::string readInPieces(std::string_view text, std::size_t piece) {
    Rows rows;
    std::size_t at = 0;
    // Each read gives at most a few bytes, as a pipe or a slow disk may.
    const auto read = [&](char* to, std::size_t capacity) {
        const std::size_t size = std::min({capacity, text.size() - at, piece});
        std::memcpy(to, text.data() + at, size);
        at += size;
        return size;
    };
    try {
        CsvText source(
            read, [&](std::size_t from) { return isValidUtf8(text.substr(from)); }, piece);
        CsvOptions options{"t.csv", {}, {}, {}};
        const CsvFormat format = readCsv(source, options, rows);
        rows.seen += format.encoding + " '" + format.delimiter + "'";
    } catch (const TableError& error) {
        rows.seen += error.what();
    }
    return rows.seen;
}

struct PiecesCase {
    const char* name;
    std::string text;
};

class CatCsvPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(CatCsvPieces, GiveTheRowsOfTheWhole) {
    const std::string& text = GetParam().text;
    const std::string whole = readWhole(text);
    for (std::size_t piece = 1; piece <= text.size() + 1; ++piece)
        EXPECT_EQ(readInPieces(text, piece), whole) << "pieces of " << piece;
}

std::string manyRows() {
    std::string text = "Код,Название\n";
    for (int i = 0; i < 30; ++i)
        text += std::to_string(i) + ",\"Игра, часть " + std::to_string(i) + "\"\r\n";
    return text;
}

// Twenty rows of one ';' each, then rows of many commas: the delimiter is judged on the first
// twenty rows alone, however many pieces they came in.
std::string commasAfterTwentyRows() {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "a" + std::to_string(i) + ";b\r\n";
    for (int i = 0; i < 5; ++i)
        text += "p,q,r,s,t,u\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CatCsvPieces,
    ::testing::Values(
        PiecesCase{"QuotedCells", "Код;Название;Описание\r\n1;\"A;B\";\"он сказал \"\"да\"\"\"\r\n2;x;\"\"\r\n"},
        PiecesCase{"LineBreakInCell", "a;b\r\n1;\"first\r\nsecond\nthird\"\r\n2;\"\r\"\r\n"},
        PiecesCase{"CrOnlyRows", "a;b\r1;2\r\r3;4\r"}, PiecesCase{"TextAfterQuote", "a;b\n\"x\"y;z\n\"q\"\"\";\n"},
        PiecesCase{"EmptyCellsAtEnds", ";;\n;x;\n\n\n;\n"},
        PiecesCase{"ByteOrderMarkAndSep", "\xEF\xBB\xBFsep=,\r\nКод,Название\r\n1,Игра\r\n"},
        PiecesCase{"SniffedPastThePieces", manyRows()}, PiecesCase{"SniffedOnTwentyRows", commasAfterTwentyRows()},
        PiecesCase{"Windows1251", test::cp("Код;Название\r\n1;Игра «Ёж»\r\n")},
        PiecesCase{"QuoteNeverCloses", "a;b\n1;\"open\n2;3\n"}, PiecesCase{"NoLineEndAtTheEnd", "a,b\n1,\"x\"\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamvelor::cat
