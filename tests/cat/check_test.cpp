#include "cat_support.h"
#include "test_support.h"

#include "search/vocabulary.h"
#include "tools/cat/check.h"
#include "tools/cat/commands.h"
#include "tools/cat/terminal_text.h"

#include <gtest/gtest.h>

namespace tamvelor::cat {
namespace {

using test::cp;
using Kind = FindingKind;

struct Expected {
    std::size_t line;
    Kind kind;
    const char* says; // a part of the message that tells what moved, what is lost or where it leads
};

CheckReport checkWithBuiltins(std::string_view bytes) {
    return checkCatalogue(Catalogue::fromBytes(std::string(bytes)), builtinGenres(), builtinPublishers());
}

// The fixture holds one line of each finding; every line gets exactly its own findings, in order,
// with messages that name the consequence, and the lines around them get none.
TEST(CatCheck, ReportsEachFindingOnItsLine) {
    const std::vector<Expected> expected = {
        {1, Kind::ByteOrderMark, "EF BB BF"},
        {3, Kind::SeparatorCount,
         "11 разделителей «&&» вместо 12: каждая часть строки сдвинута на 1 поле дальше — "
         "первая часть читается как StockId"},
        {4, Kind::SeparatorCount, "последние 2 части вместе с ними читаются как одно поле Field12"},
        {5, Kind::StrayCarriageReturn, "разрывает поле Creator: текст после него читается как Field12"},
        {6, Kind::NulByte, "обрывает поле Creator"},
        {7, Kind::EmptyTitles, "RusName, и EngName"},
        {8, Kind::StockIdNotNumber, "StockId «12A» не число: его значение 0"},
        // The empty line's StockId is worth 0 too, and its empty title sorts first.
        {8, Kind::StockIdCollision,
         "как и в строке 15: по этому значению диски этих строк не различить, хотя в окне каждая строка "
         "по-прежнему показывает свой диск"},
        {9, Kind::StockIdCollision, "значение 110, как и в строке 10: по этому значению"},
        {10, Kind::StockIdCollision, "StockId «$6E» имеет значение 110, как и в строке 9"},
        {11, Kind::Utf8Text, "«РњСЋ»"},
        {12, Kind::Byte98, "в поле ShortDesc"},
        {13, Kind::GenreNotFound, "Genre «Шутер»"},
        {14, Kind::VendorNotFound,
         "Vendor «Бука»: ни один пункт списка издателей не находит диск, он виден только при "
         "«Все издатели» или «Выберите издателя»; пункт «Бука » ищет это имя с пробелом"},
        {15, Kind::SeparatorCount, "пустая строка"},
        {16, Kind::TrailingBytes, "13 байт после последнего перевода строки"},
    };
    const CheckReport report =
        checkCatalogue(loadInputCatalogue(test::catData("findings.txt")), builtinGenres(), builtinPublishers());
    EXPECT_EQ(report.recordCount, 15u);
    ASSERT_EQ(report.findings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(report.findings[i].message);
        EXPECT_EQ(report.findings[i].line, expected[i].line);
        EXPECT_EQ(report.findings[i].kind, expected[i].kind);
        EXPECT_NE(report.findings[i].message.find(expected[i].says), std::string::npos) << expected[i].says;
    }
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::size_t, Kind>> findings;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

std::string record(std::string_view id, std::string_view longDesc = "Описание", std::string_view end = "\n") {
    // Each line its own title, so that no two look alike in the result list.
    std::string line = cp("0&&") + std::string(id) + cp("&&Название [") + std::string(id) +
                       cp("]&&Title&&Гонки&&Коротко&&") + std::string(longDesc) + cp("&&Windows&&1&&100&&Бука &&Dev&&");
    return line + std::string(end);
}

// A good record with the given price.
std::string price(std::string_view id, std::string_view value) {
    return test::recordLine({"0", std::string(id), cp("Игра ") + std::string(id), "Game", cp("Гонки"), "", "", "", "1",
                             std::string(value), cp("Бука "), "", ""});
}

// A good record with the given titles.
std::string titled(std::string_view id, std::string_view rus, std::string_view eng) {
    return test::recordLine(
        {"0", std::string(id), cp(rus), std::string(eng), cp("Гонки"), "", "", "", "1", "100", cp("Бука "), "", ""});
}

// Each byte of `bytes` as one UTF-16 code unit (enough for the ASCII-only parts the detection
// looks at), after `mark`.
std::string utf16le(std::string_view bytes, std::string_view mark) {
    std::string text(mark);
    for (char byte : bytes)
        text += {byte, '\0'};
    return text;
}

std::string utf16be(std::string_view bytes, std::string_view mark) {
    std::string text(mark);
    for (char byte : bytes)
        text += {'\0', byte};
    return text;
}

// A shop's table saved as CSV is told as such, first, with the command that makes a catalogue of
// it, by a header row naming two fields or more; a catalogue line never is, whatever its fields
// hold.
TEST(CatCheck, TellsATableSavedAsCsv) {
    const std::pair<std::string, bool> cases[] = {
        {cp("Код;Название;Цена\r\n1;Игра;100\r\n"), true},           // Windows-1251, ';'
        {"\xEF\xBB\xBFStockId\t\"russian title\"\n1\tGame\n", true}, // UTF-8 with its mark, tabs, quotes
        {"\xD0\x9A\xD0\xBE\xD0\xB4,Price\n", true},                  // UTF-8, ',', the header alone
        {cp("Код;Остаток\n1;2\n"), false},                           // one field named
        {record("1", cp("Код;Название;Цена")), false},               // a catalogue's line
    };
    for (const auto& [bytes, table] : cases) {
        SCOPED_TRACE(bytes);
        const CheckReport report = checkWithBuiltins(bytes);
        const bool told = !report.findings.empty() && report.findings.front().kind == Kind::SpreadsheetTable;
        EXPECT_EQ(told, table);
        if (told) {
            EXPECT_EQ(report.findings.front().line, 1U);
            EXPECT_NE(report.findings.front().message.find("tamvelor-cat import"), std::string::npos);
        }
    }
}

class CatCheckLines : public testing::TestWithParam<LineCase> {};

// Single lines at the edges of each finding: what the field split forgives silently is reported,
// and what it reads as intended is not.
TEST_P(CatCheckLines, FindsExactlyThis) {
    const CheckReport report = checkWithBuiltins(GetParam().bytes);
    std::vector<std::pair<std::size_t, Kind>> found;
    for (const Finding& finding : report.findings)
        found.emplace_back(finding.line, finding.kind);
    EXPECT_EQ(found, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatCheckLines,
    testing::Values(
        LineCase{"WrittenZeroIsANumber", record("$00"), {}}, LineCase{"SignedZeroIsANumber", record(" -0"), {}},
        LineCase{"TrailingBlankIsNoNumber", record("0 "), {{1, Kind::StockIdNotNumber}}},
        LineCase{"NumberBeyondTheRangeIsNoNumber", record("2147483650"), {{1, Kind::StockIdNotNumber}}},
        LineCase{"EmptyStockIdIsNoNumber", record(""), {{1, Kind::StockIdNotNumber}}},
        LineCase{"CrLfLineEndsAreFine", record("1", "Описание", "\r\n") + record("2", "Описание", "\r\n"), {}},
        LineCase{"CrBeforeASeparatorIsFine", record("1", cp("Описание") + "\r"), {}},
        LineCase{"ThreeAmpersandsAreOneSeparator", record("1", cp("Описание&")), {}},
        LineCase{"StrayCrMovesVendorAway",
                 record("1", cp("Описание\rдальше")),
                 {{1, Kind::StrayCarriageReturn}, {1, Kind::VendorNotFound}}},
        LineCase{"TwoStrayCrsInARowBreakTwoFields",
                 record("1", cp("Опи\r\rсание")),
                 {{1, Kind::StrayCarriageReturn}, {1, Kind::StrayCarriageReturn}, {1, Kind::VendorNotFound}}},
        LineCase{"NulCutsTheFieldsAfterIt",
                 record("1", std::string("Опи\0сание", 17)),
                 {{1, Kind::NulByte}, {1, Kind::VendorNotFound}}},
        LineCase{"EmptyLineOfACrLfFile", record("1", "Описание", "\r\n") + "\r\n", {{2, Kind::SeparatorCount}}},
        LineCase{"LinesEndingInCrAloneGiveNoRecord", "a&&b\rc&&d\r", {{1, Kind::TrailingBytes}}},
        LineCase{"FileSavedInUtf8IsToldOnce",
                 "0&&1&&Название&&T&&RPG&&&&&&&&1&&100&&Doka &&&&\n0&&2&&Ещё&&T&&RPG&&&&&&&&1&&100&&Doka &&&&\n",
                 {{1, Kind::Utf8Text}}},
        LineCase{"Byte98InAUtf8LineIsPartOfALetter",
                 cp("0&&1&&Гонки&&T&&RPG&&&&&&&&1&&100&&Doka &&&&\n") + "0&&2&&Игра&&T&&RPG&&&&&&&&1&&100&&Doka &&&&\n",
                 {{2, Kind::Utf8Text}}},
        // UTF-16 is told once, instead of the separators, NULs and empty titles it would cause.
        LineCase{"Utf16LeWithByteOrderMark", utf16le(record("1"), "\xFF\xFE"), {{1, Kind::Utf16Text}}},
        LineCase{"Utf16BeWithByteOrderMark", utf16be(record("1"), "\xFE\xFF"), {{1, Kind::Utf16Text}}},
        LineCase{"Utf16LeWithoutByteOrderMark", utf16le(record("1") + record("2"), ""), {{1, Kind::Utf16Text}}},
        // A line break inside a field: the record is told once, on its first line, whatever the
        // parts would give read alone; an empty paragraph in between is part of it.
        LineCase{"LineBreakInsideLongDesc",
                 record("1") + record("2", cp("Начало\nконец")) + record("3"),
                 {{2, Kind::SplitRecord}}},
        LineCase{"LineBreaksAroundAnEmptyParagraph", record("2", cp("Начало\n\nещё\nконец")), {{1, Kind::SplitRecord}}},
        LineCase{"LineBreaksInTwoFields",
                 test::recordLine({"0", "1", cp("Игра"), "Game", cp("Гонки"), "a\nb", "c\nd", "", "1", "100",
                                   cp("Бука "), "", ""}),
                 {{1, Kind::SplitRecord}}},
        // Parts that do not make up twelve separators are told as they are.
        LineCase{"ShortLinesThatDoNotAddUp",
                 "0&&1&&a\n0&&2&&b\n",
                 {{1, Kind::SeparatorCount},
                  {1, Kind::EmptyTitles},
                  {1, Kind::StockIdNotNumber},
                  {1, Kind::StockIdCollision},
                  {1, Kind::GenreNotFound},
                  {1, Kind::VendorNotFound},
                  {2, Kind::SeparatorCount},
                  {2, Kind::EmptyTitles},
                  {2, Kind::StockIdNotNumber},
                  {2, Kind::StockIdCollision},
                  {2, Kind::GenreNotFound},
                  {2, Kind::VendorNotFound}}},
        LineCase{"PlainPrices", price("2", "1299") + price("3", "12,50") + price("4", "0.5"), {}},
        LineCase{"PriceWithAThousandsBlank", price("1", "1 299,90"), {{1, Kind::PriceNotNumber}}},
        LineCase{"PriceInWords", price("1", "abc"), {{1, Kind::PriceNotNumber}}},
        LineCase{"NegativePrice", price("1", "-5"), {{1, Kind::PriceNotNumber}}},
        LineCase{"EmptyPrice", price("1", ""), {{1, Kind::PriceNotNumber}}},
        LineCase{"PriceWithTwoDecimalMarks", price("1", "1.299,90"), {{1, Kind::PriceNotNumber}}},
        LineCase{"PriceEndingInAMark", price("1", "12,"), {{1, Kind::PriceNotNumber}}},
        LineCase{"DiscCountWithAWord",
                 test::recordLine({"0", "1", cp("Игра"), "Game", cp("Гонки"), "", "", "", "2 DVD", "100", cp("Бука "),
                                   "", ""}),
                 {{1, Kind::NumCdNotNumber}}},
        LineCase{"BlanksAroundTitles",
                 test::recordLine({"0", "1", cp(" Игра"), "Game ", cp("Гонки"), "", "", "", "1", "100", cp("Бука "), "",
                                   ""}),
                 {{1, Kind::TitleBlanks}, {1, Kind::TitleBlanks}}},
        LineCase{"SameTitlesOnTwoLines",
                 titled("1", "Игра", "Game") + titled("2", "Игра", "Other") + titled("3", "Игра", "Game"),
                 {{1, Kind::DuplicateTitle}, {3, Kind::DuplicateTitle}}},
        LineCase{"QuestionMarkInsideAWord", titled("1", "Caf?s", "Game"), {{1, Kind::LossyQuestionMark}}},
        LineCase{"QuestionMarksSideBySide", titled("1", "Игра ??", "Game"), {{1, Kind::LossyQuestionMark}}},
        LineCase{"QuestionMarkAloneBetweenBlanks", titled("1", "Caf? ? 250 ?", "Game"), {{1, Kind::LossyQuestionMark}}},
        LineCase{"QuestionsAreNoLoss", titled("1", "Кто ты?", "Who? Me?"), {}},
        LineCase{"OneNulIsNoUtf16",
                 record("1", std::string("Опи\0сание", 17)) + record("2"),
                 {{1, Kind::NulByte}, {1, Kind::VendorNotFound}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Vocabulary files replace the built-in lists the check measures against: a genre or publisher
// that only a file holds is found, and the built-in ones are no longer there.
TEST(CatCheck, VocabularyFilesReplaceTheBuiltInLists) {
    test::TempDir dir;
    const auto vendors = dir.write("vendor.txt", cp("Все издатели\nБука\n1С\n"));
    const std::string catalogue = test::catData("search.txt");
    const auto run =
        test::runCat({"check", catalogue, "--genres", test::catData("genres.txt"), "--vendors", vendors.string()});
    EXPECT_EQ(run.exitCode, kExitFindings);
    // "LINE first-word-of-the-message" for each finding.
    std::vector<std::string> heads;
    for (const std::string& line : run.outLines()) {
        if (!line.starts_with(catalogue + ":"))
            continue;
        const std::string rest = line.substr(catalogue.size() + 1);
        const auto colon = rest.find(": ");
        heads.push_back(rest.substr(0, colon) + " " + rest.substr(colon + 2, rest.find(' ', colon + 2) - colon - 2));
    }
    // The file's genres are Шутер and Квест; its publishers Бука and 1С, without Vorive.
    EXPECT_EQ(heads, (std::vector<std::string>{"1 Genre", "2 Genre", "3 Vendor", "4 Genre", "5 Vendor", "6 пусты",
                                               "7 Genre"}));
}

// Control bytes from the file reach the terminal as \xNN, in a finding's quote and a found title
// alike; a quoted field is cut, a found title is not.
TEST(CatOutput, ShowsControlBytesEscaped) {
    test::TempDir dir;
    const std::string longGenre(1000, 'G');
    const std::string catalogue =
        dir.write("bdcd.txt",
                  test::recordLine(
                      {"0", "1", "\x1B[8mTitle\x07\x98", "T", "\x1B]0;x\x07", "", "", "", "", "", "VORIVE ", "", ""}) +
                      test::recordLine({"0", "2", "Long", "T", longGenre, "", "", "", "", "", "VORIVE ", "", ""}))
            .string();
    const auto check = test::runCat({"check", catalogue});
    EXPECT_EQ(check.exitCode, kExitFindings);
    EXPECT_NE(check.out.find("Genre «\\x1B]0;x\\x07»"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("«" + std::string(kQuotedChars, 'G') + "…»"), std::string::npos);
    const auto search = test::runCat({"search", catalogue, "--preset"});
    EXPECT_EQ(search.exitCode, kExitOk);
    EXPECT_NE(search.out.find("\\x1B[8mTitle\\x07\\x98\n"), std::string::npos) << search.out;
    for (const std::string* out : {&check.out, &search.out})
        for (unsigned char byte : *out)
            EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "raw byte " << int(byte);
}

} // namespace
} // namespace tamvelor::cat

namespace tamvelor::cat {
namespace {

// A catalogue of several megabytes is checked in pieces on every core: findings keep their line
// numbers across the pieces, a record split over two lines is told once, and lines that share a
// StockId or a title are matched across the whole file.
TEST(CatCheck, LargeCatalogueIsCheckedInPiecesAsAWhole) {
    const auto line = [](std::size_t id, std::string_view longDesc, std::string_view title) {
        return test::recordLine({"0", std::to_string(id), cp("Игра ") + std::string(title), "Game", cp("Гонки"),
                                 cp("Коротко"), longDesc, "Windows", "1", "100", cp("Бука "), "Dev", ""});
    };
    const std::string filler(60, 'x');
    std::string bytes;
    std::vector<std::pair<std::size_t, Kind>> expected;
    std::size_t lineNumber = 0;
    for (std::size_t id = 1; id <= 40000; ++id) {
        std::string title = std::to_string(id);
        if (id == 2 || id == 39999)
            title = "одна и та же";
        const std::size_t stockId = id == 39998 ? 3 : id;
        if (id % 997 == 0) {
            bytes += line(stockId, filler + "\n" + filler, title);
            expected.emplace_back(lineNumber + 1, Kind::SplitRecord);
            lineNumber += 2;
            continue;
        }
        bytes += line(stockId, filler, title);
        ++lineNumber;
        if (id == 2 || id == 39999)
            expected.emplace_back(lineNumber, Kind::DuplicateTitle);
        if (id == 3 || id == 39998)
            expected.emplace_back(lineNumber, Kind::StockIdCollision);
    }
    std::sort(expected.begin(), expected.end());
    test::TempDir dir;
    const std::string path = dir.write("bdcd.txt", bytes).string();
    // From the file as the command reads it, and from a loaded catalogue's bytes.
    const auto run = test::runCat({"check", path});
    EXPECT_EQ(run.exitCode, kExitFindings);
    EXPECT_EQ(run.outLines().size(), expected.size() + 1) << run.out;
    EXPECT_TRUE(run.out.ends_with("Записей: " + std::to_string(lineNumber) +
                                  ". Замечаний: " + std::to_string(expected.size()) + ".\n"))
        << run.out;
    const CheckReport report = checkCatalogue(loadInputCatalogue(path), builtinGenres(), builtinPublishers());
    EXPECT_EQ(report.recordCount, lineNumber);
    std::vector<std::pair<std::size_t, Kind>> found;
    for (const Finding& finding : report.findings)
        found.emplace_back(finding.line, finding.kind);
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace tamvelor::cat
