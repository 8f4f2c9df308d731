/*
 * Runs the program's import command as a separate process over CSV, XLSX and ODS sources, and
 * compares the catalogue bytes it writes, its exit status and its messages with expected ones.
 * runImport is the shared path: it seeds OUT with kOldCatalogue, runs the command inside the
 * test's temporary folder and reads OUT back, so an OUT that still holds the seed counts as not
 * written. Expected catalogues come from record(), from literal bytes or from the sample files.
 * The bad-input suite and the standard-output test call the shell helpers themselves, because they
 * must make files with shell tools or redirect output. The statuses expected are 0 for a written
 * catalogue, 1 for characters Windows-1251 lacks and 2 for input or arguments that cannot be used.
 */
#include "cat_support.h"
#include "test_support.h"

#include "tools/cat/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace tamvelor::cat {
namespace {

using test::cp;

// What an import through the real executable left behind: its exit status, what it told on
// stderr, and OUT, or nothing when OUT kept the text it had before.
struct ImportRun {
    int exitCode = -1;
    // With -o the records go to OUT, so the output that runCatExecutable returns is taken whole as
    // the messages.
    std::string err;
    std::optional<std::string> out;
};

// Two fields only, while a line from record() has thirteen, so no expected catalogue can be
// mistaken for this seed.
constexpr std::string_view kOldCatalogue = "old&&catalogue\r\n";

// Reads in binary mode so that CR LF and control bytes arrive unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A path as the command line takes it, quoted.
std::string quoted(const std::filesystem::path& path) {
    // Single quotes keep blanks and most special characters from the shell, but they have no
    // escape for an apostrophe, so the path must not contain one.
    return "'" + test::pathBytes(path) + "'";
}

// Runs `import SOURCE -o DIR/out.txt ARGS` in `dir`, OUT holding an older catalogue beforehand.
ImportRun runImport(const test::TempDir& dir, const std::filesystem::path& source, const std::string& args) {
    const auto outPath = dir.path() / "out.txt";
    // Must come before the run: the comparison below tells a written OUT from an untouched one
    // only by these bytes.
    dir.write("out.txt", kOldCatalogue);
    // `args` goes into the shell command as it stands, so a case has to quote its own special
    // characters, as in --delimiter ';'. The second argument is put in front of the command, and
    // its cd makes the test's folder the working directory.
    const auto run = test::runCatExecutable("import " + quoted(source) + " -o " + quoted(outPath) + " " + args,
                                            "cd " + quoted(dir.path()) + " && ");
    ImportRun result{run.exitCode, run.out, std::nullopt};
    const std::string written = readFile(outPath);
    // An OUT that was emptied or removed reads as "" and so differs from the seed: the result then
    // holds an empty string, not nothing, and a case that expects OUT unchanged fails.
    if (written != kOldCatalogue)
        result.out = written;
    return result;
}

// A catalogue line of thirteen fields from the ones given (UTF-8), the rest empty, CR LF.
std::string record(const std::map<int, std::string_view>& fields, std::string_view eol = "\r\n") {
    // Writes twelve separators whatever fields are given: record({{1, "7"}, {9, "250"}}) is one
    // "&&", 7, eight "&&", 250, three "&&" and the line end. A key outside 0 to 12 is never looked
    // up and leaves no trace in the line.
    std::string line;
    for (int i = 0; i < 13; ++i) {
        if (i)
            line += "&&";
        // Each value is converted to Windows-1251, so a character that encoding lacks has no place
        // here; cases with raw bytes spell out their expected line instead.
        if (const auto found = fields.find(i); found != fields.end())
            line += cp(found->second);
    }
    return line + std::string(eol);
}

// One row of the CSV table. The source is held as bytes in a std::string, so it may be in any
// encoding and may contain NUL.
struct ImportCase {
    // Becomes the last part of the test's name through the lambda at the end of the table.
    // GoogleTest accepts just ASCII letters, digits and underscores there, and the name must be
    // unique within the suite.
    const char* name;
    std::string source; // the file's bytes
    std::string args;
    int exitCode;
    std::optional<std::string> catalogue; // nothing: OUT unchanged
    // Compared as substrings, so further messages do not fail a case; an empty list checks no
    // message at all.
    std::vector<std::string> told;        // each must stand on stderr
};

// Puts the byte order mark FF FE first and then each 16-bit unit, low byte first: «Ё» (U+0401)
// becomes 01 04. A character beyond U+FFFF is already two units in the literal, so U+1F384 goes
// out as the surrogates D83C DF84, in bytes 3C D8 84 DF.
std::string utf16le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The counterpart with the mark FE FF and the high byte first: «Ё» becomes 04 01. The mark and the
// order of the two appends must agree, or the source would be a different text.
std::string utf16be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

class ImportTable : public ::testing::TestWithParam<ImportCase> {};

// Every source a shop's spreadsheet or accounting program writes becomes the same records, and
// every mend is told at its row and column.
TEST_P(ImportTable, WritesTheRecords) {
    const ImportCase& c = GetParam();
    test::TempDir dir;
    // The name is the same for each encoding and delimiter, so the importer gets no hint from it,
    // and the expected messages can all begin with "stock.csv:".
    dir.write("stock.csv", c.source);
    const ImportRun run = runImport(dir, dir.path() / "stock.csv", c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // Compares two optionals: both must be empty, or both must hold the same bytes. A case that
    // expects nothing therefore fails as soon as OUT changes.
    EXPECT_EQ(run.out, c.catalogue) << run.err;
    for (const std::string& told : c.told)
        EXPECT_NE(run.err.find(told), std::string::npos) << "not told: " << told << "\nstderr:\n" << run.err;
}

// These three columns are fields 1, 2 and 9 of a record, which is why the expected lines below use
// those keys.
const std::string kHeader = "Код;Название;Цена\r\n";

// Several sources are built so that a wrong guess shows. "Игра;Б,В,Г" has more commas than
// semicolons, so only the option yields two cells. After "sep=,", the row "Игра;1,5" must split
// into "Игра;1" and "5". The bytes D0 B0 are one letter in UTF-8 but must stay two under
// --encoding cp1251. A first row in which a single cell names a field is data, its cells taken by
// position. "A&&&B" shrinks to "A&B", and a trailing "&" goes because it would run into the
// separator after it. The source with a NUL states its length, 14, since a plain literal would end
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Sources, ImportTable,
    ::testing::Values(
        ImportCase{"Utf8MarkSemicolonsQuotesAndLineBreak",
                   "\xEF\xBB\xBF" + kHeader + "1;\"Игра; \"\"новая\"\"\r\nчасть 2\";250\r\n2;Вторая;100\r\n",
                   "",
                   0,
                   record({{1, "1"}, {2, "Игра; \"новая\" часть 2"}, {9, "250"}}) +
                       record({{1, "2"}, {2, "Вторая"}, {9, "100"}}),
                   {"stock.csv:2:2: «Название»: перевод строки внутри ячейки заменён пробелом",
                    "Записей: 2. Исправлено ячеек: 1. Пропущено столбцов: 0."}},
        ImportCase{"Utf8CommasCodeNamesAnyOrderCaseAndBlanks",
                   " price ,RUSNAME,  stockid\n250,\"Игра, вторая\",7\n",
                   "",
                   0,
                   record({{1, "7"}, {2, "Игра, вторая"}, {9, "250"}}),
                   {"Записей: 1."}},
        ImportCase{"Cp1251TabsAndReadmeNames",
                   cp("Russian title\tpublisher\tsystem requirements\nИгра\tБука \tWindows XP\n"),
                   "",
                   0,
                   record({{2, "Игра"}, {10, "Бука "}, {7, "Windows XP"}}),
                   {}},
        ImportCase{"Utf16LittleEndianWithMark",
                   utf16le(u"Название\tЦена\r\nЁлка 🎄\t5\r\n"),
                   "--replace",
                   0,
                   record({{2, "Ёлка ?"}, {9, "5"}}),
                   {"stock.csv:2:1: «Название»: нет в Windows-1251, заменено: «🎄» (U+1F384) → «?»"}},
        ImportCase{
            "Utf16BigEndianWithMark", utf16be(u"Название;Цена\nЁж;5\n"), "", 0, record({{2, "Ёж"}, {9, "5"}}), {}},
        ImportCase{"FirstRowNamingOneFieldIsData",
                   "0;42;Название;Title\n",
                   "",
                   0,
                   record({{0, "0"}, {1, "42"}, {2, "Название"}, {3, "Title"}}),
                   {"Записей: 1."}},
        ImportCase{"BlanksKeptAndEmptyLinesSkipped",
                   kHeader + "\r\n 5 ; Игра ;  \r\n\r\n6;Б;1\r\n",
                   "",
                   0,
                   record({{1, " 5 "}, {2, " Игра "}, {9, "  "}}) + record({{1, "6"}, {2, "Б"}, {9, "1"}}),
                   {}},
        ImportCase{"EncodingOverridesDetection",
                   "StockId;RusName\n1;\xD0\xB0\n",
                   "--encoding cp1251",
                   0,
                   "&&1&&\xD0\xB0&&&&&&&&&&&&&&&&&&&&\r\n",
                   {}},
        ImportCase{"DelimiterOverridesSniffing",
                   "Игра;Б,В,Г\n",
                   "--delimiter ';'",
                   0,
                   record({{0, "Игра"}, {1, "Б,В,Г"}}),
                   {}},
        ImportCase{"ExcelsSepLineNamesTheDelimiter",
                   "sep=,\r\nНазвание,Цена\r\nИгра;1,5\r\n",
                   "",
                   0,
                   record({{9, "5"}, {2, "Игра;1"}}),
                   {}},
        ImportCase{"LineEndsInLf",
                   kHeader + "1;Игра;250\n",
                   "--eol lf",
                   0,
                   record({{1, "1"}, {2, "Игра"}, {9, "250"}}, "\n"),
                   {}},
        ImportCase{"LackingCharactersWriteNothing",
                   kHeader + "1;Café;250 ₽\n2;Игра 🎮;½\n",
                   "",
                   1,
                   std::nullopt,
                   {"stock.csv:2:2: «Название»: нет в Windows-1251: «é» (U+00E9)",
                    "stock.csv:2:3: «Цена»: нет в Windows-1251: «₽» (U+20BD)",
                    "stock.csv:3:2: «Название»: нет в Windows-1251: «🎮» (U+1F3AE)",
                    "stock.csv:3:3: «Цена»: нет в Windows-1251: «½» (U+00BD)", "Ничего не записано"}},
        ImportCase{"ReplaceTakesTheClosestForm",
                   kHeader + "1;Café ﬁ;250 ₽ ½\n",
                   "--replace",
                   0,
                   record({{1, "1"}, {2, "Cafe fi"}, {9, "250 ? 1/2"}}),
                   {"«é» (U+00E9) → «e»", "«ﬁ» (U+FB01) → «fi»", "«₽» (U+20BD) → «?»", "«½» (U+00BD) → «1/2»"}},
        ImportCase{"SeparatorTrailingAmpersandAndNulMended",
                   kHeader + std::string("1&;A&&&B;C\0D&\n", 14),
                   "",
                   0,
                   record({{1, "1"}, {2, "A&B"}, {9, "CD"}}),
                   {"stock.csv:2:1: «Код»: «&» в конце ячейки убран",
                    "stock.csv:2:2: «Название»: «&&» внутри ячейки заменено на «&»",
                    "stock.csv:2:3: «Цена»: символ NUL убран"}},
        ImportCase{"ColumnsNamingNoFieldAreListedOnce",
                   "Код;Остаток;Название;;Склад\n1;5;Игра;x;A\n2;6;Б;y;B\n",
                   "",
                   0,
                   record({{1, "1"}, {2, "Игра"}}) + record({{1, "2"}, {2, "Б"}}),
                   {"stock.csv:1: столбцы, которые не называют поле каталога, пропущены: 2 «Остаток», 4 «», 5 «Склад»",
                    "Пропущено столбцов: 3."}},
        ImportCase{"ByteWithoutCharacterComesBack",
                   "Код;Название\n1;a\xC2\x98z\n",
                   "",
                   0,
                   "&&1&&a\x98z&&&&&&&&&&&&&&&&&&&&\r\n",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the spreadsheet table. It has no exit status and no optional catalogue, because each
// of these sheets must import with status 0.
struct SheetCase {
    const char* name;
    // Read where it lies in the test data; only OUT goes to the temporary folder.
    const char* file; // in tests/data/cat/sheets, written by make_sheets.py there
    std::string args;
    std::string catalogue;
    std::vector<std::string> told;
};

class SpreadsheetImport : public ::testing::TestWithParam<SheetCase> {};

// XLSX and ODS as spreadsheet programs write them: shared, rich and inline strings, numbers as
// the shortest decimal with a comma, dates as ДД.ММ.ГГГГ, the empty cells and rows between, blanks
// kept, a line break inside a cell mended; the first sheet, or the one named.
TEST_P(SpreadsheetImport, ReadsTheSheet) {
    // Support for spreadsheets depends on the build, so the test asks at run time and reports a
    // skip instead of a failure.
    if (!readsSpreadsheets())
        GTEST_SKIP() << "this build reads CSV only";
    const SheetCase& c = GetParam();
    test::TempDir dir;
    const ImportRun run = runImport(dir, std::filesystem::path(test::catData("sheets")) / c.file, c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.catalogue) << run.err;
    for (const std::string& told : c.told)
        EXPECT_NE(run.err.find(told), std::string::npos) << "not told: " << told << "\nstderr:\n" << run.err;
}

// The sheets cover values that are easily changed on the way: "0042" keeps its zeros, a value of
// 22 digits and 0,00000015 appear without an exponent, and an error cell comes through as its text
// #N/A. Messages count the sheet's own rows: "stock.xlsx:5:2" points at row 5 although the sheet
// gives only two records. The ODS case also keeps two blanks at the end of a cell.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SpreadsheetImport,
    ::testing::Values(
        SheetCase{"XlsxFirstSheet",
                  "stock.xlsx",
                  "",
                  record({{1, "42"},
                          {2, "Игра дракона"},
                          {4, " Стратегия "},
                          {6, "05.03.2024"},
                          {7, "05.03.2024"},
                          {9, "199,5"}}) +
                      record({{1, "0042"},
                              {2, "Линия вторая"},
                              {4, "#N/A"},
                              {6, "1000000000000000000000"},
                              {7, "0,00000015"},
                              {8, "ИСТИНА"},
                              {9, "0,1"}}),
                  {"stock.xlsx:5:2: «Название»: перевод строки внутри ячейки заменён пробелом",
                   "Записей: 2. Исправлено ячеек: 1. Пропущено столбцов: 0."}},
        SheetCase{"XlsxNamedSheet", "stock.xlsx", "--sheet Второй", record({{1, "7"}, {2, "Второй лист"}}), {}},
        SheetCase{"OdsFirstSheet",
                  "stock.ods",
                  "",
                  record({{1, "42"}, {2, "Игра дракона"}, {4, " Стратегия  "}, {6, "05.03.2024"}, {9, "199,5"}}) +
                      record({{1, "0042"}, {2, "Линия вторая"}, {6, "0,1"}, {8, "ИСТИНА"}, {9, "0,1"}}),
                  {"stock.ods:4:2: «Название»: перевод строки внутри ячейки заменён пробелом", "Записей: 2."}},
        SheetCase{"OdsNamedSheet", "stock.ods", "--sheet Второй", record({{1, "7"}, {2, "Второй лист"}}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same sheets as LibreOffice Calc itself saved them from a CSV opened by double-click
// (tests/data/cat/sheets/calc/README.md): the sample discs give the sample catalogue byte for
// byte, and the awkward cells of tricky.csv come out as they do from the CSV, a formula as the
// value the sheet kept.
TEST(CalcSavedSheets, ImportAsTheirCsvDoes) {
    if (!readsSpreadsheets())
        GTEST_SKIP() << "this build reads CSV only";
    const std::filesystem::path calc = std::filesystem::path(test::catData("sheets")) / "calc";
    const std::string sample = readFile(std::filesystem::path(TAMVELOR_EXAMPLES) / "bdcd.txt");
    // Builds the three records expected from each tricky file; only the last description varies.
    // The CSV has the formula as plain text, so "=1+1" stays, while the saved sheets hold its
    // computed value "2". Runs of blanks, a leading tab and inner quotes must survive, and the
    // line break in the first description becomes a blank.
    const auto tricky = [](std::string_view description) {
        return record({{1, "0042"},
                       {2, "Игра  с  двумя   пробелами"},
                       {4, "Квест"},
                       {6, "Строка один строка два"},
                       {9, "199,5"},
                       {10, " Бука "}}) +
               record({{1, "7"},
                       {2, "Кавычки \"внутри\" & знак"},
                       {4, "Стратегия"},
                       {6, "\tтаб"},
                       {9, "1000000"},
                       {10, "Акелла"}}) +
               record({{1, "8"}, {2, "Ёлка"}, {6, description}, {9, "0,1"}});
    };
    const std::pair<const char*, std::string> cases[] = {
        {"stock.xlsx", sample},       {"stock.ods", sample},       {"tricky.csv", tricky("=1+1")},
        {"tricky.xlsx", tricky("2")}, {"tricky.ods", tricky("2")},
    };
    for (const auto& [file, catalogue] : cases) {
        SCOPED_TRACE(file);
        // A new folder for each file, so that no OUT from the previous import can satisfy the
        // comparison.
        test::TempDir dir;
        const ImportRun run = runImport(dir, calc / file, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, catalogue) << run.err;
    }
}

// The records go to the temporary file in pieces; a character Windows-1251 lacks in the last row,
// after megabytes of them, still leaves OUT as it was and no temporary file behind.
TEST(CatImport, LateFailureAfterWrittenPiecesLeavesOut) {
    test::TempDir dir;
    std::string source = "Код;Название;Описание\n";
    const std::string description(1000, 'x');
    // Twelve thousand rows of a little over 1000 bytes give about 12 MB. The header is row 1, so
    // record r stands in row r + 2 and the faulty record 12000 is reported at row 12002.
    for (int r = 0; r < 12000; ++r)
        source += std::to_string(r) + ";Игра;" + description + "\n";
    source += "12000;Café;x\n";
    dir.write("stock.csv", source);
    const ImportRun run = runImport(dir, dir.path() / "stock.csv", "");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Nothing here means that OUT still holds the seed, so the records converted before the
    // failure never reached it.
    EXPECT_EQ(run.out, std::nullopt);
    EXPECT_NE(run.err.find("stock.csv:12002:2: «Название»: нет в Windows-1251: «é» (U+00E9)"), std::string::npos)
        << run.err;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

#ifndef _WIN32 // the output is redirected by a POSIX shell
// Without -o the records gather in pieces until the end: standard output gets the very bytes
// OUT would, and nothing at all when a character in the last row is lacking.
TEST(CatImport, StandardOutputGetsWhatOutWouldInManyPieces) {
    test::TempDir dir;
    std::string source = "Код;Название;Описание\n";
    const std::string description(1000, 'x');
    // The number stands in the name as well as in the code, so a piece that is lost, repeated or
    // out of order changes the bytes.
    for (int r = 0; r < 12000; ++r)
        source += std::to_string(r) + ";Игра " + std::to_string(r) + ";" + description + "\n";
    dir.write("stock.csv", source);
    dir.write("late.csv", source + "12000;Café;x\n");
    // The && chain ends at the first import that fails, so "1" is printed only if both good
    // imports succeed. The braces let the failing import be followed by echo, which prints its
    // status. Messages are sent to /dev/null, which leaves that status as the only text in
    // run.out.
    const test::CatRun run = test::runCatShell("cd '" + dir.path().string() +
                                               "' && \"$CAT\" import stock.csv -o out.txt 2>/dev/null"
                                               " && \"$CAT\" import stock.csv >std.txt 2>/dev/null"
                                               " && { \"$CAT\" import late.csv >late.txt 2>/dev/null; echo $?; }");
    EXPECT_EQ(run.out, "1\n");
    const std::string out = readFile(dir.path() / "out.txt");
    EXPECT_GT(out.size(), std::size_t{10} << 20); // twenty pieces and more
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files, more than 10 MB
    // each.
    EXPECT_TRUE(readFile(dir.path() / "std.txt") == out);
    // The shell creates late.txt for the redirection before the import starts, so an empty file
    // means that the program wrote no records to it.
    EXPECT_EQ(readFile(dir.path() / "late.txt"), "");
}
#endif

// The shop's spreadsheet of the sample discs, as Excel saves it in a Russian locale (its own
// column order, a stock column of no field), gives the sample catalogue record for record.
TEST(CatImport, ExampleSpreadsheetGivesTheSampleCatalogue) {
    test::TempDir dir;
    const std::string examples = TAMVELOR_EXAMPLES;
    const ImportRun run = runImport(dir, std::filesystem::path(examples) / "stock.csv", "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The expected side is a plain string, so this holds only if OUT was rewritten and its bytes
    // are equal; an untouched OUT fails.
    EXPECT_EQ(run.out, readFile(std::filesystem::path(examples) / "bdcd.txt"));
    EXPECT_NE(run.err.find("Записей: 60. Исправлено ячеек: 0. Пропущено столбцов: 1."), std::string::npos) << run.err;
}

#ifndef _WIN32 // the cases are made with a POSIX shell's tools

// One row of the bad-input table. `prepare` and `args` both run from the test's folder, so they
// use relative names, and the messages expected in `told` show those same names.
struct BadCase {
    const char* name;
    std::string prepare; // shell lines run in the test's folder first
    std::string args;    // after "import"
    std::string told;
};

class BadImport : public ::testing::TestWithParam<BadCase> {};

// Bad input ends in a message and exit status 2, and the catalogue there before stays as it was.
TEST_P(BadImport, TellsAndLeavesTheCatalogue) {
    const BadCase& c = GetParam();
    test::TempDir dir;
    // Used for both the preparation and the import, so that files made by the first are found by
    // the second.
    const std::string prefix = "cd '" + dir.path().string() + "' && ";
    dir.write("out.txt", kOldCatalogue);
    const auto prepared = test::runCatShell(prefix + c.prepare);
    // Stops the test if the input could not be made, for example without python3. A missing source
    // also ends with status 2, so going on would blur the reason for a failure.
    ASSERT_EQ(prepared.exitCode, 0) << prepared.out;
    const auto run = test::runCatExecutable("import " + c.args, prefix);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(c.told), std::string::npos) << run.out;
    // Checked for the cases whose -o names another path too; there out.txt is a bystander that
    // must not be touched.
    EXPECT_EQ(readFile(dir.path() / "out.txt"), kOldCatalogue);
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Writes a minimal spreadsheet with Python's zipfile: `parts` is a Python dict literal.
std::string zipOf(const std::string& name, const std::string& parts) {
    // The script stands in single quotes for the shell, so `parts` must contain no apostrophe, and
    // its Python strings use double quotes. The list comprehension does the loop because a for
    // statement cannot follow a semicolon on one line. The archive's name reaches Python as
    // argv[1], unquoted, and so must have no blanks.
    return "python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED); "
           "[z.writestr(k,v) for k,v in " +
           parts + ".items()]; z.close()' " + name;
}

// The three parts a sheet is reached through: the workbook gives the sheet «Диски» the id rId1,
// the relationships map rId1 to worksheets/s.xml, and that part holds the cells. The quotes are
// escaped twice, once for C++ and once for the Python string inside. The sheet has only a header
// row, which is enough for a case that ends when the sheet's name is looked up.
const std::string kXlsxParts =
    "{\"xl/workbook.xml\":\"<workbook><sheets><sheet name=\\\"Диски\\\" r:id=\\\"rId1\\\"/></sheets></workbook>\","
    "\"xl/_rels/workbook.xml.rels\":\"<Relationships><Relationship Id=\\\"rId1\\\" Target=\\\"worksheets/s.xml\\\"/>"
    "</Relationships>\","
    "\"xl/worksheets/s.xml\":\"<worksheet><sheetData><row r=\\\"1\\\"><c r=\\\"A1\\\" t=\\\"inlineStr\\\"><is><t>Код"
    "</t></is></c><c r=\\\"B1\\\" t=\\\"inlineStr\\\"><is><t>Цена</t></is></c></row></sheetData></worksheet>\"}";

// Positions in the messages point at the cause: the unclosed quote is reported at 2:2, where it
// opens, not at the end of the file, and the doubled field at 1:3, since «Название» and RusName
// name the same one. The ZIP bomb writes 300 blocks of 1 MiB of zeros, which compress to a small
// archive but unpack to 300 MiB, over the limit of 256. The big cell has 100,000,000 letters
// against a limit of 1 MB. The last cases have a good source and fail only because of the path
// after -o.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadImport,
    ::testing::Values(
        BadCase{"EmptyFile", ": > e.csv", "e.csv -o out.txt", "e.csv: файл пуст"},
        BadCase{"HeaderOnly", "printf 'Код;Название\\r\\n' > h.csv", "h.csv -o out.txt",
                "h.csv: в файле только строка заголовка, записей нет"},
        BadCase{"QuoteNeverCloses", "printf 'Код;Название\\n1;\"Игра\\n2;Б\\n' > q.csv", "q.csv -o out.txt",
                "q.csv:2:2: кавычка, открытая в начале ячейки, не закрыта до конца файла"},
        BadCase{"MoreCellsThanTheHeader", "printf 'Код;Название\\n1;Игра;лишнее\\n' > w.csv", "w.csv -o out.txt",
                "w.csv:2:3: ячейка «лишнее» стоит за последним столбцом заголовка (их 2)"},
        BadCase{"TwoColumnsForOneField", "printf 'Код;Название;RusName\\n1;a;b\\n' > d.csv", "d.csv -o out.txt",
                "d.csv:1:3: столбец «RusName» называет то же поле, что и столбец 2"},
        BadCase{"CellOf100Megabytes",
                "printf 'Код;Название\\n1;' > big.csv && head -c 100000000 /dev/zero | tr '\\0' a >> big.csv",
                "big.csv -o out.txt", "big.csv:2:2: ячейка длиннее 1 МБ"},
        BadCase{"ZipThatIsNoSpreadsheet", zipOf("z.zip", "{\"a.txt\":\"a\"}"), "z.zip -o out.txt",
                "z.zip: это архив ZIP, но не таблица XLSX или ODS"},
        BadCase{"DamagedZip", "printf 'PK\\003\\004garbage' > d.xlsx", "d.xlsx -o out.txt",
                "d.xlsx: архив ZIP повреждён"},
        BadCase{"SpreadsheetWithoutSheets", zipOf("n.xlsx", "{\"xl/workbook.xml\":\"<workbook><sheets/></workbook>\"}"),
                "n.xlsx -o out.txt", "n.xlsx: в таблице нет ни одного листа"},
        BadCase{"SheetThatIsNotThere", zipOf("s.xlsx", kXlsxParts), "s.xlsx --sheet Склад -o out.txt",
                "s.xlsx: листа «Склад» нет; есть «Диски»"},
        BadCase{"ZipBomb",
                "python3 -c 'import zipfile; z=zipfile.ZipFile(\"b.xlsx\",\"w\",zipfile.ZIP_DEFLATED,compresslevel=1)\n"
                "with z.open(\"xl/workbook.xml\",\"w\") as f:\n"
                "  for i in range(300): f.write(bytes(1<<20))\nz.close()'",
                "b.xlsx -o out.txt", "b.xlsx: распакованный текст таблицы больше 256 МБ"},
        BadCase{"OldXlsFormat", "printf '\\320\\317\\021\\340rest' > old.xls", "old.xls -o out.txt",
                "это таблица старого формата XLS"},
        BadCase{"SheetOptionOnCsv", "printf 'Код;Название\\n1;a\\n' > c.csv", "c.csv --sheet Диски -o out.txt",
                "--sheet — только для XLSX и ODS"},
        BadCase{"UnknownEncoding", "printf 'Код;Название\\n1;a\\n' > c.csv", "c.csv --encoding koi8-r -o out.txt",
                "кодировка «koi8-r» неизвестна"},
        BadCase{"NotUtf8ThoughTold", "printf 'Код;Название\\n1;\\377\\n' > c.csv", "c.csv --encoding utf-8 -o out.txt",
                "c.csv: файл не в UTF-8"},
        BadCase{"MissingSource", "true", "nothing.csv -o out.txt", "нет такого файла: nothing.csv"},
        BadCase{"MissingOutFolder", "printf 'Код;Название\\n1;a\\n' > c.csv", "c.csv -o no/such/out.txt",
                "нет папки no/such"},
        BadCase{"OutFolderIsAFile", "printf 'Код;Название\\n1;a\\n' > c.csv", "c.csv -o c.csv/out.txt",
                "c.csv — это не папка"},
        BadCase{"OutIsAFolder", "printf 'Код;Название\\n1;a\\n' > c.csv && mkdir f", "c.csv -o f",
                "f — это папка, а не файл"}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace tamvelor::cat
