// The kept threads a search runs its parts on: every part once, whatever the count, run after
// run; an error raised after every part has ended; callers on several threads taking turns.

#include "search/search_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tamvelor;

namespace {

// How many times each part ran, over `runs` runs.
std::vector<int> partRuns(std::size_t parts, int runs) {
    std::vector<std::atomic<int>> counts(parts);
    for (int run = 0; run < runs; ++run)
        runSearchParts(parts, [&](std::size_t k) { counts[k].fetch_add(1); });
    return {counts.begin(), counts.end()};
}

class SearchThreadParts : public testing::TestWithParam<std::size_t> {};

TEST_P(SearchThreadParts, EachPartRunsOnceARun) {
    const std::size_t parts = GetParam();
    EXPECT_EQ(partRuns(parts, 200), std::vector<int>(parts, 200));
}

INSTANTIATE_TEST_SUITE_P(Counts, SearchThreadParts, testing::Values(0, 1, 2, 3, 17));

TEST(SearchThreads, AnErrorIsRaisedOnceEveryPartHasEnded) {
    std::atomic<int> ended{0};
    const auto failing = [&](std::size_t k) {
        if (k == 1)
            throw std::runtime_error("part 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ended.fetch_add(1);
    };
    EXPECT_THROW(runSearchParts(4, failing), std::runtime_error);
    EXPECT_EQ(ended.load(), 3);
    // The threads serve the next run as before.
    EXPECT_EQ(partRuns(4, 10), std::vector<int>(4, 10));
}

TEST(SearchThreads, CallersOnSeveralThreadsEachGetEveryPart) {
    std::vector<int> first, second;
    std::thread other([&] { first = partRuns(5, 300); });
    second = partRuns(3, 300);
    other.join();
    EXPECT_EQ(first, std::vector<int>(5, 300));
    EXPECT_EQ(second, std::vector<int>(3, 300));
}

} // namespace
