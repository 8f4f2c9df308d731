#include "cat_support.h"
#include "test_support.h"

#include "catalogue/catalogue.h"
#include "tools/cat/export.h"
#include "tools/cat/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace tamvelor::cat {
namespace {

using test::cp;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs a tamvelor-cat command line whose words are files of `dir` or options; gives stdout and
// stderr together.
test::CatRun runIn(const test::TempDir& dir, const std::vector<std::string>& words) {
    std::string args;
    // Appended piece by piece: GCC 12 at -O3 takes "'" + a temporary string for an overlapping
    // copy (-Wrestrict).
    for (const std::string& word : words) {
        const bool plain =
            word.starts_with("-") || word == "csv" || word == "xlsx" || word == "export" || word == "import";
        args += plain ? "" : "'";
        args += plain ? word : (dir.path() / word).string();
        args += plain ? " " : "' ";
    }
    return test::runCatExecutable(args);
}

// The CSV a spreadsheet in a Russian locale opens by double-click: UTF-8 with its mark, ';'
// between cells, CR LF, quotes only where a cell needs them; every record with thirteen cells,
// a short or NUL-cut one with its missing fields empty, file order kept.
TEST(CatExport, CsvAsSpreadsheetsOpenIt) {
    test::TempDir dir;
    const std::string catalogue =
        test::recordLine({"0", "0042", cp("Игра; \"новая\""), " Title ", "", "", "", "", "", "", "", "", "x\x98"}) +
        cp("1&&2&&Бета&&&&&&&&&&&&&&&&&&&&\n") + std::string("0&&7&&lo\0st&&x\n", 15) + "a&&b\n" + "tail";
    dir.write("bdcd.txt", catalogue);
    const auto run = runIn(dir, {"export", "bdcd.txt", "-o", "stock.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string header = "Группа;Код;Название;Английское название;Жанр;Краткое описание;Описание;"
                               "Системные требования;Дисков;Цена;Издатель;Разработчик;Резерв\r\n";
    EXPECT_EQ(readFile(dir.path() / "stock.csv"), "\xEF\xBB\xBF" + header +
                                                      "0;0042;\"Игра; \"\"новая\"\"\";\" Title \";;;;;;;;;x\xC2\x98\r\n"
                                                      "1;2;Бета;;;;;;;;;;\r\n"
                                                      ";;;;;;;;;0;7;lo;\r\n"
                                                      ";;;;;;;;;;;a;b\r\n");
    EXPECT_NE(
        run.out.find("bdcd.txt:5: 4 байт после последнего перевода строки (LF) не образуют записи и не выгружены"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Записей: 4."), std::string::npos) << run.out;
}

// A CR inside a line breaks its fields apart; the fields past the thirteenth join the last cell
// instead of being lost, and the export says so.
TEST(CatExport, FieldsPastTheThirteenthJoinTheLast) {
    test::TempDir dir;
    dir.write("bdcd.txt", "0&&1&&A&&B&&G&&S&&Long\rmore&&Sys&&1&&2&&V&&C&&end\r\n");
    const auto run = runIn(dir, {"export", "bdcd.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("0;1;A;B;G;S;Long;more;Sys;1;2;V;C end\r\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bdcd.txt:1: в записи 14 полей (её разрывает символ CR)"), std::string::npos) << run.out;
}

// A catalogue with every line of thirteen fields and CR LF: bytes that a spreadsheet must carry
// unchanged (quotes, both delimiters, blanks at the ends, the byte 0x98, "0042", single
// ampersands, control bytes), seeded so that a failure repeats.
std::string generatedCatalogue(std::size_t records) {
    std::mt19937 random(20261217);
    const std::string alphabet =
        cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЯЁ«»—№") + "abcXYZ0123456789 ;,.\"'\t&=+-_@#%\x98\x01\x7F\xA0";
    std::string bytes;
    for (std::size_t r = 0; r < records; ++r) {
        for (int f = 0; f < 13; ++f) {
            if (f)
                bytes += "&&";
            std::string field;
            const std::size_t length = random() % 24;
            for (std::size_t i = 0; i < length; ++i) {
                char c = alphabet[random() % alphabet.size()];
                // No "&&" inside a field and no '&' at its end: the line would hold other fields.
                if (c == '&' && (field.ends_with('&') || i + 1 == length))
                    c = '+';
                field += c;
            }
            if (f == 1 && r % 7 == 0)
                field = "00" + std::to_string(r);
            bytes += field;
        }
        bytes += "\r\n";
    }
    return bytes;
}

struct RoundTrip {
    const char* name;
    const char* format;
    bool sample; // the sample catalogue, else a generated one
};

class CatRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// import of an export gives the same bytes when every line has thirteen fields and CR LF.
TEST_P(CatRoundTrip, GivesTheSameBytes) {
    const RoundTrip& c = GetParam();
    if (std::string_view(c.format) == "xlsx" && !(writesXlsx() && readsSpreadsheets()))
        GTEST_SKIP() << "this build reads and writes CSV only";
    test::TempDir dir;
    const std::string catalogue =
        c.sample ? readFile(std::filesystem::path(TAMVELOR_EXAMPLES) / "bdcd.txt") : generatedCatalogue(2000);
    dir.write("bdcd.txt", catalogue);
    const std::string table = std::string("stock.") + c.format;
    const auto exported = runIn(dir, {"export", "bdcd.txt", "--format", c.format, "-o", table});
    ASSERT_EQ(exported.exitCode, 0) << exported.out;
    const auto imported = runIn(dir, {"import", table, "-o", "back.txt"});
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    const std::string back = readFile(dir.path() / "back.txt");
    EXPECT_EQ(back.size(), catalogue.size());
    EXPECT_TRUE(back == catalogue)
        << "the first difference at byte "
        << std::mismatch(back.begin(), back.end(), catalogue.begin(), catalogue.end()).first - back.begin();
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatRoundTrip,
                         ::testing::Values(RoundTrip{"SampleCsv", "csv", true}, RoundTrip{"SampleXlsx", "xlsx", true},
                                           RoundTrip{"GeneratedCsv", "csv", false},
                                           RoundTrip{"GeneratedXlsx", "xlsx", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that are not thirteen fields with CR LF come back field for field (a missing field as an
// empty one), though not byte for byte: LF endings, a line ending in its separator, a short line,
// a NUL that cuts a record.
TEST(CatRoundTrip, OtherLinesComeBackFieldForField) {
    test::TempDir dir;
    const std::string catalogue = std::string("0&&1&&A&&&&&&&&&&&&&&&&&&&&\n"
                                              "0&&2&&B&&b&&g&&s&&l&&r&&1&&2&&v&&c&&x\n"
                                              "only&&two\n"
                                              "\n"
                                              "0&&3&&C\0ut&&more\r\n",
                                              95);
    dir.write("bdcd.txt", catalogue);
    for (const char* format : {"csv", "xlsx"}) {
        SCOPED_TRACE(format);
        if (std::string_view(format) == "xlsx" && !(writesXlsx() && readsSpreadsheets()))
            continue;
        const std::string table = std::string("stock.") + format;
        ASSERT_EQ(runIn(dir, {"export", "bdcd.txt", "--format", format, "-o", table}).exitCode, 0);
        const auto imported = runIn(dir, {"import", table, "-o", "back.txt"});
        ASSERT_EQ(imported.exitCode, 0) << imported.out;
        const Catalogue before = Catalogue::fromBytes(catalogue);
        const Catalogue after = Catalogue::fromBytes(readFile(dir.path() / "back.txt"));
        // An empty line is a record of empty fields: a spreadsheet keeps no row of empty cells.
        const std::uint32_t kept = std::string_view(format) == "csv" ? before.recordCount() : before.recordCount() - 1;
        ASSERT_EQ(after.recordCount(), kept);
        for (std::uint32_t r = 0, a = 0; r < before.recordCount(); ++r) {
            if (before.line(r).empty() && std::string_view(format) == "xlsx")
                continue;
            for (int f = 0; f < 13; ++f)
                EXPECT_EQ(after.field(a, f), before.field(r, f)) << "record " << r << ", field " << f;
            ++a;
        }
    }
}

} // namespace
} // namespace tamvelor::cat
