// The import's and the export's conversions take Russian text in blocks (sixty-four bytes, then
// sixteen, where the processor allows) and leave the rest to a byte-by-byte loop: the result
// must not depend on where a block starts, where a two-byte letter falls against a block's end,
// or where a byte the blocks do not take (a line break, a quote, Ё, a dash) stands. Each text is
// tried behind every shift of 0 to 80 characters and against the catalogue's own conversions.

#include "test_support.h"

#include "catalogue/cp1251.h"
#include "tools/cat/cell_text.h"
#include "tools/cat/export.h"
#include "tools/cat/text_blocks.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tamvelor::cat {
namespace {

struct BlockText {
    const char* name;
    std::string utf8; // as a spreadsheet's cell holds it
};

class CatTextBlocks : public ::testing::TestWithParam<BlockText> {};

// Past a wide block's sixty-four bytes and the one after it.
constexpr std::size_t kLongestShift = 80;

// The padding put before a text: ASCII and Cyrillic by turns, so that both kinds of block meet
// the text at every offset.
std::string padding(std::size_t shift) {
    std::string pad;
    for (std::size_t i = 0; i < shift; ++i)
        pad += i % 3 == 0 ? "x" : "ж";
    return pad;
}

// What the byte-by-byte rules make of a cell: a line break (CR LF, CR or LF) is one blank, a
// NUL is dropped, every character its Windows-1251 byte.
std::string expectedField(const std::string& utf8) {
    std::string flat;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        if (utf8[i] == '\r' || utf8[i] == '\n')
            flat += ' ';
        else if (utf8[i] != '\0')
            flat += utf8[i];
    }
    return utf8ToCp1251(flat).value();
}

TEST_P(CatTextBlocks, ImportGivesTheSameFieldAtEveryShift) {
    for (std::size_t shift = 0; shift <= kLongestShift; ++shift) {
        const std::string cell = padding(shift) + GetParam().utf8 + padding(shift % 5);
        for (const CellText encoding : {CellText::Utf8, CellText::Cp1251}) {
            const std::string in = encoding == CellText::Utf8 ? cell : utf8ToCp1251(cell).value();
            CellMends mends;
            std::string field;
            cellToField(in, encoding, true, false, mends, field);
            EXPECT_EQ(cp1251ToUtf8(field), cp1251ToUtf8(expectedField(cell))) << "shift " << shift;
            EXPECT_EQ(mends.lineBreak, cell.find_first_of("\r\n") != std::string::npos) << "shift " << shift;
            EXPECT_TRUE(mends.lacking.empty()) << "shift " << shift;
        }
    }
}

TEST_P(CatTextBlocks, ExportGivesTheSameCellAtEveryShift) {
    for (std::size_t shift = 0; shift <= kLongestShift; ++shift) {
        const std::string cell = expectedField(padding(shift) + GetParam().utf8 + padding(shift % 5));
        std::ostringstream notes;
        const std::string csv = exportCsv("bdcd.txt", "0&&1&&" + cell + "&&&&&&&&&&&&&&&&&&&&\r\n", notes);
        const std::string utf8 = cp1251ToUtf8(cell);
        const bool quoted = utf8.find_first_of(";\"") != std::string::npos;
        std::string expected = utf8;
        if (quoted) {
            expected.clear();
            for (const char c : utf8)
                expected += c == '"' ? std::string("\"\"") : std::string(1, c);
            expected = "\"" + expected + "\"";
        }
        const std::size_t row = csv.find("\r\n") + 2;
        EXPECT_EQ(csv.substr(row), "0;1;" + expected + ";;;;;;;;;;\r\n") << "shift " << shift;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CatTextBlocks,
    ::testing::Values(BlockText{"Russian", "Съешь же ещё этих мягких французских булок, да выпей чаю"},
                      BlockText{"LettersAtTheEdges", "АаПпРрЯяАПРЯапряяяяяяяяяяяяяяяяя"},
                      BlockText{"YoAmongLetters", "ЁЛКИёлкиЁЁЁЁЁЁЁЁёёёёёёёёёёё"},
                      BlockText{"Ascii", "Windows XP, 512 MB RAM, DirectX 9.0c and more text"},
                      BlockText{"QuotesAndDashes", "«Сталкер» — игра №1; \"лучшая\" в жанре"},
                      BlockText{"LineBreaks", "первая строка\r\nвторая\rтретья\nчетвёртая"},
                      BlockText{"Nul", std::string("до") + '\0' + "после, и ещё немного текста"},
                      BlockText{"OtherLetters", "Ўзбек — їжак, є, ґанок; € 5 ™ © ± ‰ і Ї"},
                      BlockText{"ControlBytes", "табуляция\tи\x01\x7F байты управления"},
                      BlockText{"LongText", "Долгое описание игры, в котором блоки идут один за другим: "
                                            "стратегия в реальном времени, три кампании и редактор карт. "
                                            "Ещё абзац\r\nпосле перевода строки, «кавычки» и снова текст, "
                                            "который занимает не один широкий блок, а несколько подряд."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamvelor::cat
