#include "cat_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace tamvelor::cat {
namespace {

#ifndef _WIN32

struct ShellCase {
    const char* name;
    // A POSIX shell line; $CAT is the built program, $DATA the folder of the fixtures. What it
    // writes to stdout is looked at; stderr is joined to it where the line says so.
    const char* script;
    int exitCode;
    const char* says;
};

void PrintTo(const ShellCase& c, std::ostream* os) {
    *os << c.name;
}

// Sources the completion script in bash; the case's text goes on inside the same quotes.
#define BASH_WITH_COMPLETION "bash -c '. \"$DATA/../../../tools/cat/completion.bash\"; "

class CatConventions : public testing::TestWithParam<ShellCase> {};

// The program as a shell runs it: "-" and /dev/stdin read the standard input, every command
// writing into a full disk says so and exits with 2, search exits 1 when it finds nothing.
TEST_P(CatConventions, BehavesAsAShellToolShould) {
    const ShellCase& c = GetParam();
    const auto run = test::runCatShell(c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, CatConventions,
    testing::Values(
        ShellCase{"CheckFromDash", "\"$CAT\" check - < \"$DATA/findings.txt\"", 1, "-:3: в строке 11 разделителей"},
        ShellCase{"CheckFromAPipe", "cat \"$DATA/clean.txt\" | \"$CAT\" check -", 0, "Записей: 3. Замечаний нет."},
        ShellCase{"CheckFromDevStdin", "cat \"$DATA/clean.txt\" | \"$CAT\" check /dev/stdin", 0,
                  "Записей: 3. Замечаний нет."},
        ShellCase{"DumpFromDash", "cat \"$DATA/dump.txt\" | \"$CAT\" dump - | wc -l | tr -d ' '", 0, "5\n"},
        ShellCase{"SearchFromDash", "cat \"$DATA/search.txt\" | \"$CAT\" search - -p 'Бука '", 0, "Найдено дисков: 2"},
        ShellCase{"EmptyStandardInput", "\"$CAT\" check - < /dev/null", 0, "Записей: 0. Замечаний нет."},
        ShellCase{"CheckIntoAFullDisk", "\"$CAT\" check \"$DATA/findings.txt\" 2>&1 >/dev/full", 2,
                  "tamvelor-cat: не удалось записать вывод: нет места на диске"},
        ShellCase{"CleanCheckIntoAFullDisk", "\"$CAT\" check \"$DATA/clean.txt\" 2>&1 >/dev/full", 2,
                  "не удалось записать вывод"},
        ShellCase{"DumpIntoAFullDisk", "\"$CAT\" dump \"$DATA/dump.txt\" 2>&1 >/dev/full", 2,
                  "не удалось записать вывод"},
        ShellCase{"SearchIntoAFullDisk", "\"$CAT\" search \"$DATA/search.txt\" 2>&1 >/dev/full", 2,
                  "не удалось записать вывод"},
        ShellCase{"JsonIntoAFullDisk", "\"$CAT\" search \"$DATA/search.txt\" --json 2>&1 >/dev/full", 2,
                  "не удалось записать вывод"},
        ShellCase{"HelpIntoAFullDisk", "\"$CAT\" --help 2>&1 >/dev/full", 2, "не удалось записать вывод"},
        ShellCase{"VersionIntoAFullDisk", "\"$CAT\" -V 2>&1 >/dev/full", 2, "не удалось записать вывод"},
        ShellCase{"OutputFileOnAFullDisk", "\"$CAT\" dump \"$DATA/dump.txt\" -o /dev/full 2>&1", 2,
                  "не удалось записать /dev/full"},
        ShellCase{"OutputFile",
                  "f=$(mktemp) && \"$CAT\" search \"$DATA/search.txt\" -t гон -o \"$f\" && cat \"$f\"; rm -f \"$f\"", 0,
                  "Перегонщик\nНайдено дисков: 2\n"},
        ShellCase{"SearchFindsNothing", "\"$CAT\" search \"$DATA/search.txt\" -t квазибарбикон", 1,
                  "Найдено дисков: 0"},
        // The bash completion offers the commands, then the options of the command typed.
        ShellCase{"CompletesACommand",
                  BASH_WITH_COMPLETION "COMP_WORDS=(tamvelor-cat se); COMP_CWORD=1; _tamvelor_cat; "
                                       "echo \"${COMPREPLY[*]}\"'",
                  0, "search\n"},
        ShellCase{"CompletesAnOption",
                  BASH_WITH_COMPLETION "COMP_WORDS=(tamvelor-cat check x --m); COMP_CWORD=3; _tamvelor_cat; "
                                       "echo \"${COMPREPLY[*]}\"'",
                  0, "--max-findings\n"},
        ShellCase{"CompletesOnlyTheCommandsOptions",
                  BASH_WITH_COMPLETION
                  "COMP_WORDS=(tamvelor-cat dump x -); COMP_CWORD=3; _tamvelor_cat; echo \"${COMPREPLY[*]}\"'",
                  0, "-h --help -V --version -o --output\n"},
        ShellCase{"ShortOptions", "\"$CAT\" search \"$DATA/search.txt\" -g Гонки -t гон -j | tail -n 1", 0,
                  "{\"type\":\"summary\",\"count\":2}"}),
    [](const testing::TestParamInfo<ShellCase>& info) { return std::string(info.param.name); });

#endif

std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// check --json: one object per finding with the line, the field where there is one, the kind
// and the message the text output gives, then a summary of the same family; --max-findings
// shows the first N and the summary still counts them all.
TEST(CatJson, CheckWritesFindingsThenASummary) {
    const std::string path = test::catData("findings.txt");
    const auto text = test::runCat({"check", path});
    const auto json = test::runCat({"check", path, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const auto lines = jsonLines(json.out);
    const auto textLines = text.outLines();
    ASSERT_EQ(lines.size(), textLines.size());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(textLines[i]);
        EXPECT_EQ(lines[i]["type"], "finding");
        EXPECT_EQ(textLines[i], path + ":" + std::to_string(lines[i]["line"].get<int>()) + ": " +
                                    lines[i]["message"].get<std::string>());
        EXPECT_TRUE(lines[i]["kind"].is_string());
    }
    EXPECT_EQ(lines[4]["field"], "Creator");  // the NUL cuts Creator
    EXPECT_FALSE(lines[1].contains("field")); // a separator count is about the whole line
    EXPECT_EQ(lines.back(), nlohmann::json({{"type", "summary"},
                                            {"records", 15},
                                            {"findings", 16},
                                            {"shown", 16},
                                            {"message", "Записей: 15. Замечаний: 16."}}));

    const auto cut = test::runCat({"check", path, "-j", "--max-findings", "2"});
    EXPECT_EQ(cut.exitCode, 1);
    const auto cutLines = jsonLines(cut.out);
    ASSERT_EQ(cutLines.size(), 3u);
    EXPECT_EQ(cutLines[1], lines[1]);
    EXPECT_EQ(cutLines[2]["findings"], 16);
    EXPECT_EQ(cutLines[2]["shown"], 2);

    const auto cutText = test::runCat({"check", path, "--max-findings", "0"});
    EXPECT_EQ(cutText.out, "Записей: 15. Замечаний: 16, показаны первые 0.\n");
}

TEST(CatJson, CleanCheckIsOneSummary) {
    const auto run = test::runCat({"check", test::catData("clean.txt"), "--json"});
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "summary");
    EXPECT_EQ(lines[0]["findings"], 0);
}

} // namespace
} // namespace tamvelor::cat
