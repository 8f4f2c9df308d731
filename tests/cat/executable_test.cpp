#include "cat_support.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(search.out, "{\"line\":\"Гонки на выживание\",\"stock_id\":\"1\",\"position\":2}\n"
                          "{\"line\":\"Мини-игры\",\"stock_id\":\"4\",\"position\":3}\n"
                          "{\"count\":2}\n");

    const auto unknown = test::runCatExecutable("dump " + kSearch + " --frob");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.out.find("неизвестный аргумент: --frob"), std::string::npos) << unknown.out;
}

} // namespace
} // namespace tamvelor::cat
