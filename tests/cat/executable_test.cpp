#include "cat_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tamvelor::cat {
namespace {

const std::string kFindings = "'" + test::catData("findings.txt") + "'";
const std::string kSearch = "'" + test::catData("search.txt") + "'";

// The installed program itself: its exit status reaches the shell, and Cyrillic arguments
// arrive as UTF-8 bytes of argv, trailing blank included.
TEST(CatExecutable, RunsFromTheShell) {
    const auto check = test::runCatExecutable("check " + kFindings);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.starts_with(test::catData("findings.txt") + ":1: ")) << check.out;
    EXPECT_TRUE(check.out.ends_with("Записей: 15. Замечаний: 16.\n")) << check.out;

    const auto search = test::runCatExecutable("search " + kSearch + " --publisher 'Бука ' --json");
    EXPECT_EQ(search.exitCode, 0);
    EXPECT_EQ(search.out, "{\"type\":\"result\",\"line\":\"Гонки на выживание\",\"stock_id\":\"1\",\"position\":2}\n"
                          "{\"type\":\"result\",\"line\":\"Мини-игры\",\"stock_id\":\"4\",\"position\":3}\n"
                          "{\"type\":\"summary\",\"count\":2}\n");

    const auto unknown = test::runCatExecutable("dump " + kSearch + " --frob");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.out.find("неизвестный параметр «--frob»"), std::string::npos) << unknown.out;
}

// A file that needs more memory than the process may have (twenty million empty records under a
// limit of 100 MB) ends in a message and exit code 2, never in an abort. The sanitizers reserve
// far more address space than any such limit, so their builds cannot run this.
TEST(CatExecutable, OutOfMemoryIsAnErrorNotACrash) {
#if defined(_WIN32)
    GTEST_SKIP() << "the limit is set with the POSIX shell's ulimit";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#endif
#endif
    test::TempDir dir;
    const auto path = dir.path() / "bdcd.txt";
    std::ofstream(path, std::ios::binary) << std::string(20'000'000, '\n');
    for (const char* command : {"check", "dump", "search"}) {
        SCOPED_TRACE(command);
        const auto run =
            test::runCatExecutable(std::string(command) + " '" + path.string() + "'", "ulimit -v 100000; ");
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find("tamvelor-cat: не хватает памяти, чтобы загрузить " + path.string()), std::string::npos)
            << run.out;
    }
}

// The catalogue's tables live in pages of their own, huge or 4 KiB as the host's timing picks, so
// each machine runs one kind by default: both must load the same catalogue, over several chunks of
// the loader and past the room the record tables reserve.
TEST(CatExecutable, EveryPageSizeLoadsTheSame) {
    test::TempDir dir;
    const auto path = dir.path() / "bdcd.txt";
    {
        std::ofstream file(path, std::ios::binary);
        for (int record = 0; record < 40'000; ++record)
            file << "0&&" << record << "&&" << test::cp("Игра ") << (record * 7919) % 40'000 << "&&Game&&"
                 << test::cp("Аркада") << "&&" << std::string(static_cast<std::size_t>(40 + record % 300), 'x')
                 << "&&&&&&1&&100&&" << test::cp("Бука") << "&&&&\r\n";
    }
    const std::string catalogue = "'" + path.string() + "'";
    std::vector<std::string> outputs;
    for (const char* pages : {"TAMVELOR_PAGES=huge ", "TAMVELOR_PAGES=4k ", ""}) {
        SCOPED_TRACE(pages);
        const auto dump = test::runCatExecutable("dump " + catalogue, pages);
        const auto search = test::runCatExecutable("search " + catalogue + " --text 'ра 1'", pages);
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(search.exitCode, 0);
        outputs.push_back(dump.out + search.out);
    }
    EXPECT_GT(outputs[0].size(), 1'000'000U);
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
}

} // namespace
} // namespace tamvelor::cat
