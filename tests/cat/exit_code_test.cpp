/*
 * Runs one command line per table row through test::runCat and compares the exit code and a
 * fragment of the printed text with what the row expects. The rows at the end of the file are the
 * data, and the single parameterised body is the only logic, so a new case needs just a new row. A
 * row's expected code also decides which stream is searched for its text. Rows share no state and
 * can run in any order.
 */
#include "cat_support.h"

#include "tools/cat/commands.h"

#include <gtest/gtest.h>

namespace tamvelor::cat {
namespace {

struct ExitCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // GoogleTest accepts in names.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* says; // on stdout for 0 and 1, on stderr for 2
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExitCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class CatExitCodes : public testing::TestWithParam<ExitCase> {};

// 0 for a clean run, 1 for findings, 2 for anything that stops a command before it starts,
// each with words that say what happened.
TEST_P(CatExitCodes, ExitsWithItsCode) {
    const ExitCase& c = GetParam();
    std::vector<std::string> args;
    // Only a leading '@' is replaced, so one inside an option such as "--genres=@x" would reach
    // the program as typed. A bare "@" leaves an empty name, which the folder cases use to pass
    // the data folder itself.
    for (const std::string& arg : c.args)
        args.push_back(arg.starts_with("@") ? test::catData(arg.substr(1)) : arg);
    const auto run = test::runCat(args);
    // Not an ASSERT, so a wrong code still lets the text be checked. Both streams are printed
    // because the explanation may be in the one not expected.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& text = c.exitCode == kExitError ? run.err : run.out;
    // A substring match: the rest of the output is free to change. The "\n" that ends the text of
    // UnknownOption therefore matters: it proves that no «может быть» suggestion follows «--frob».
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // A failed command must leave stdout empty, so that a pipe reading it gets no partial result.
    // The opposite is not checked: a successful run may write to stderr.
    if (c.exitCode == kExitError) {
        EXPECT_EQ(run.out, "");
    }
}

// "@name" stands for a fixture of tests/data/cat.
INSTANTIATE_TEST_SUITE_P(
    Runs, CatExitCodes,
    testing::Values(
        ExitCase{"CleanCatalogue", {"check", "@clean.txt"}, kExitOk, "Записей: 3. Замечаний нет."},
        ExitCase{"Findings", {"check", "@findings.txt"}, kExitFindings, "Записей: 15. Замечаний: 16."},
        ExitCase{"FindingNamesFileAndLine", {"check", "@findings.txt"}, kExitFindings, "findings.txt:3: "},
        ExitCase{"MissingCatalogue", {"check", "@no-such.txt"}, kExitError, "нет такого файла"},
        ExitCase{"FolderAsCatalogue", {"dump", "@"}, kExitError, "это папка, а не файл"},
        ExitCase{
            "MissingGenreFile", {"search", "@clean.txt", "--genres", "@no-such.txt"}, kExitError, "нет такого файла"},
        ExitCase{"FolderAsVendorFile", {"check", "@clean.txt", "--vendors", "@"}, kExitError, "это папка"},
        ExitCase{"UnknownOption", {"check", "@clean.txt", "--frob"}, kExitError, "неизвестный параметр «--frob»\n"},
        ExitCase{"UnknownCommand", {"frob", "@clean.txt"}, kExitError, "неизвестная команда «frob»: есть check"},
        ExitCase{"MistypedCommand",
                 {"chekc", "@clean.txt"},
                 kExitError,
                 "неизвестная команда «chekc»; может быть, «check»?"},
        ExitCase{"MistypedOption",
                 {"search", "@clean.txt", "--jsn"},
                 kExitError,
                 "неизвестный параметр «--jsn»; может быть, «--json»?"},
        // The option first, then the value typed after it.
        ExitCase{"ShortenedOptionWithItsValue",
                 {"search", "@clean.txt", "--pub", "Бука"},
                 kExitError,
                 "неизвестный параметр «--pub» со значением «Бука»; может быть, «--publisher»?"},
        ExitCase{"UnknownOptionBeforeTheCatalogue",
                 {"search", "--pub=Бука", "@clean.txt"},
                 kExitError,
                 "неизвестный параметр «--pub» со значением «Бука»"},
        ExitCase{"OneWordTooMany", {"dump", "@clean.txt", "@clean.txt"}, kExitError, "лишний аргумент «"},
        ExitCase{"MaxFindingsNotANumber",
                 {"check", "@clean.txt", "--max-findings", "abc"},
                 kExitError,
                 "у параметра --max-findings значение «abc» — не число"},
        ExitCase{"SearchFindsSomething", {"search", "@search.txt", "-t", "гон"}, kExitOk, "Найдено дисков: 2"},
        ExitCase{"SearchFindsNothing",
                 {"search", "@search.txt", "-t", "квазибарбикон"},
                 kExitNothingFound,
                 "Найдено дисков: 0"},
        ExitCase{"OutputIntoAFolder", {"dump", "@clean.txt", "-o", "@"}, kExitError, "для записи"},
        ExitCase{"NoCommand", {}, kExitError, "не указана команда"},
        ExitCase{"NoCatalogue", {"search", "--json"}, kExitError, "не указан файл каталога"},
        ExitCase{"OptionWithoutValue", {"search", "@clean.txt", "--text"}, kExitError, "у параметра --text нет"},
        ExitCase{"TextNotInUtf8", {"search", "@clean.txt", "--text", "\xFF"}, kExitError, "не в UTF-8"},
        ExitCase{"Help", {"--help"}, kExitOk, "search"},
        ExitCase{"CommandHelp", {"search", "--help"}, kExitOk, "--publisher"},
        ExitCase{"CommandVersion", {"dump", "--version"}, kExitOk, "tamvelor-cat " TAMVELOR_VERSION "\n"},
        ExitCase{"ShortVersion", {"-V"}, kExitOk, "tamvelor-cat " TAMVELOR_VERSION "\n"},
        ExitCase{"HelpEndsWithExamples", {"check", "--help"}, kExitOk, "Примеры:\n  tamvelor-cat check bdcd.txt\n"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamvelor::cat
