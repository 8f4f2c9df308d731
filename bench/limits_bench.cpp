// The machine's limits that the program's figures are held against, on one catalogue file:
//
//   L       read() of the whole file into one fresh buffer backed by transparent huge pages,
//           then counting its LFs with memchr;
//   L/4KiB  the same read into fresh ordinary pages;
//   _cold   the same after five seconds with nothing running here, as a program started after a
//           pause meets its memory (the host takes back what stays free for a couple of seconds);
//   S       one memchr pass over the bytes the text search reads (RusName, EngName, LongDesc
//           and Creator of every record, packed).
//
//   TAMVELOR_BENCH_FILE=catalogue.txt tamvelor_limits_bench
//
// Every iteration takes fresh memory, so the cost of first touching it is measured each time.

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* filePath() {
    const char* path = std::getenv("TAMVELOR_BENCH_FILE");
    if (!path) {
        std::fputs("TAMVELOR_BENCH_FILE names no file\n", stderr);
        std::exit(2);
    }
    return path;
}

std::size_t fileSize() {
    struct stat info {};
    if (::stat(filePath(), &info) != 0) {
        std::perror(filePath());
        std::exit(2);
    }
    return static_cast<std::size_t>(info.st_size);
}

void readAndCount(benchmark::State& state, bool hugePages, bool cold = false) {
    const std::size_t size = fileSize();
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    std::size_t lines = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ::sleep(5);
            state.ResumeTiming();
        }
        const std::size_t rounded = (size + kHuge - 1) / kHuge * kHuge;
        void* memory = ::mmap(nullptr, rounded + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        char* buffer = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(memory) + kHuge - 1) / kHuge * kHuge);
        ::madvise(buffer, rounded, hugePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
        const int fd = ::open(filePath(), O_RDONLY);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, buffer + got, size - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        lines = 0;
        for (const char* at = buffer; at < buffer + got; ++lines) {
            const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(buffer + got - at));
            if (!lf)
                break;
            at = static_cast<const char*>(lf) + 1;
        }
        benchmark::DoNotOptimize(lines);
        ::munmap(memory, rounded + kHuge);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_L(benchmark::State& state) {
    readAndCount(state, true);
}
void BM_L_4KiB(benchmark::State& state) {
    readAndCount(state, false);
}
void BM_L_cold(benchmark::State& state) {
    readAndCount(state, true, true);
}
void BM_L_4KiB_cold(benchmark::State& state) {
    readAndCount(state, false, true);
}
BENCHMARK(BM_L)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_L_4KiB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_L_cold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_L_4KiB_cold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

const std::string& searchedBytes() {
    static const std::string packed = [] {
        const auto catalogue = tamvelor::Catalogue::load(filePath());
        std::string bytes;
        for (std::uint32_t r = 0; r < catalogue.recordCount(); ++r) {
            for (int index : {tamvelor::RusName, tamvelor::EngName, tamvelor::LongDesc, tamvelor::Creator}) {
                bytes += catalogue.field(r, index);
                bytes += '\n';
            }
        }
        return bytes;
    }();
    return packed;
}

void BM_S(benchmark::State& state) {
    const std::string& bytes = searchedBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(bytes.data(), '\x01', bytes.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_S)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
