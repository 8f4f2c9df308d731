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

} // namespace
} // namespace tamvelor::cat
