// A large CSV is read in parts on several threads, each part from a guessed row start. Whatever
// the guesses (inside a quoted cell, between a CR and its LF, in an empty line) and whatever a
// part's rows have to tell, the import must give what one reading from the start gives: the
// same catalogue, the same messages at the same rows, the same error. Each table is imported in
// parts of every size from 1 byte up, read by the importing thread alone and by two more.

#include "test_support.h"

#include "tools/cat/import.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tamvelor::cat {
namespace {

using test::cp;

// Exit status, standard output and standard error of one import, or the error that ended it.
std::string importOf(const std::string& path, const std::string& bytes, std::size_t partBytes, int threads) {
    ImportOptions options;
    options.source = path;
    options.partBytes = partBytes;
    options.partThreads = threads;
    std::istringstream in(bytes);
    std::ostringstream out;
    std::ostringstream err;
    try {
        const int status = runImport(options, InputSource{path, in}, out, err);
        return std::to_string(status) + "\n" + out.str() + "\n--\n" + err.str();
    } catch (const InputError& error) {
        return std::string("error: ") + error.what() + "\n--\n" + err.str();
    }
}

struct PartsCase {
    const char* name;
    std::string text;
};

void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.name;
}

class CatCsvParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(CatCsvParts, GiveWhatOneReadingGives) {
    const std::string& text = GetParam().text;
    test::TempDir dir;
    const std::string file = dir.write("stock.csv", text).string();
    for (const std::string& path : {std::string("-"), file}) {
        const std::string whole = importOf(path, text, std::size_t{1} << 40, 0);
        for (int threads : {0, 2})
            for (std::size_t part = 1; part <= 96; ++part)
                ASSERT_EQ(importOf(path, text, part, threads), whole)
                    << path << ", parts of " << part << " bytes, " << threads << " threads";
    }
}

// Rows enough for dozens of parts, each row its number in a cell.
std::string rows(int count, const std::string& pattern) {
    std::string text;
    for (int r = 0; r < count; ++r) {
        std::string row = pattern;
        for (std::size_t at = row.find('#'); at != std::string::npos; at = row.find('#'))
            row.replace(at, 1, std::to_string(r));
        text += row;
    }
    return text;
}

const std::string kHeader = "Код;Название;Описание\r\n";

INSTANTIATE_TEST_SUITE_P(
    Tables, CatCsvParts,
    ::testing::Values(
        PartsCase{"CleanRows", "\xEF\xBB\xBF" + kHeader + rows(40, "#;Игра #;Описание игры номер #\r\n")},
        PartsCase{"NoHeader", rows(40, "#;Игра #;;;;;;;;;;;Пусто\n")},
        // A line feed inside a quoted cell is a guess that does not hold; the cell's line break
        // is mended and told at its row.
        PartsCase{"LineBreaksInQuotes", kHeader + rows(30, "#;\"Игра\n#\";\"Строка\r\n\"\"вторая\"\";\nтретья\"\r\n")},
        // A quote doubled just before a line feed: read from that line feed on, the rest of the
        // table looks like one quoted cell.
        PartsCase{"QuotesBeforeLineFeeds", kHeader + rows(30, "#;\"a\"\"\n\"\"b;\";c\"d\"\n")},
        PartsCase{"EmptyLinesAndBareCarriageReturns", kHeader + rows(30, "#;Игра\r\r\n\n#;Вторая\r#;x\n")},
        PartsCase{"CellsToMend", kHeader + rows(30, "#;Игра && ещё;Цена&\r\n#;Чистая;Строка\r\n")},
        PartsCase{"LackingCharacterLate", kHeader + rows(40, "#;Игра;x\n") + "40;Café;x\n" + rows(5, "#;y;z\n")},
        PartsCase{"CellPastTheHeaderLate", kHeader + rows(40, "#;Игра;x\n") + "40;a;b;лишняя\n" + rows(5, "#;y;z\n")},
        PartsCase{"QuoteNeverClosed", kHeader + rows(40, "#;Игра;x\n") + "40;\"a;b\n" + rows(5, "#;y;z\n")},
        PartsCase{"Windows1251", cp(kHeader + rows(40, "#;Игра №#;Описание\r\n"))},
        PartsCase{"NoLineEndAtTheEnd", kHeader + rows(40, "#;Игра;x\n") + "40;\"последняя\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamvelor::cat
