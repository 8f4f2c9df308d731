#include "system_pages.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace tamvelor::pages {
namespace {

#ifdef MADV_HUGEPAGE
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh 4 KiB pages cost a different amount on each host: 1.5 to 3 microseconds on some, where
// they beat huge pages warm or cold, and 16 to 50 on the virtual machines measured first, where
// reading a gigabyte into them took seconds (docs/performance.md). So the program times the first
// touch of a few fresh 4 KiB pages once and takes them where they are cheap, huge pages where
// they are not. The budget lies between the two kinds of host, and a round that a busy machine
// slows past it is tried once more: only two slow rounds in a row choose huge pages. A round
// costs a tenth of a millisecond where pages are cheap; where they are not, it stops as soon as
// it is over the budget.
constexpr int kProbePages = 64;
constexpr double kCheapPageMicroseconds = 8.0;

// Whether the first touch of kProbePages fresh 4 KiB pages takes longer than the budget.
bool probeIsSlow() {
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::size_t length = kProbePages * static_cast<std::size_t>(pageSize);
    void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return true;
#ifdef MADV_NOHUGEPAGE
    ::madvise(memory, length, MADV_NOHUGEPAGE);
#endif
    using Clock = std::chrono::steady_clock;
    const auto budget = std::chrono::duration<double, std::micro>(kProbePages * kCheapPageMicroseconds);
    auto* const page = static_cast<volatile char*>(memory);
    const auto start = Clock::now();
    bool slow = false;
    for (int i = 0; i < kProbePages && !slow; ++i) {
        page[static_cast<std::size_t>(i) * static_cast<std::size_t>(pageSize)] = 1;
        slow = Clock::now() - start > budget;
    }
    ::munmap(memory, length);
    return slow;
}

bool smallPagesAreSlow() {
    return probeIsSlow() && probeIsSlow();
}

// TAMVELOR_PAGES=huge or 4k sets the page size, for measuring; otherwise it is the timing's.
bool hugePagesAsked() {
    static const bool asked = [] {
        const char* pages = std::getenv("TAMVELOR_PAGES");
        if (pages && std::strcmp(pages, "huge") == 0)
            return true;
        if (pages && std::strcmp(pages, "4k") == 0)
            return false;
        return smallPagesAreSlow();
    }();
    return asked;
}
#endif

} // namespace

bool hugePagesInUse() {
#ifdef MADV_HUGEPAGE
    return hugePagesAsked();
#else
    return false;
#endif
}

std::size_t mappedLength(std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (hugePagesAsked())
        return roundUp(bytes, kHugePage);
#endif
    return roundUp(bytes, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
}

Mapping map(std::size_t bytes, bool reserveOnly) {
    // A reservation may be many times what is ever touched: it is kept out of the system's
    // count of promised memory, as the pages touched are counted when they are.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (reserveOnly ? MAP_NORESERVE : 0);
#ifdef MADV_HUGEPAGE
    if (hugePagesAsked()) {
        // Aligned to a huge page, so that every 2 MiB of the buffer can be one; the slack
        // before and after is unmapped.
        const std::size_t kept = mappedLength(bytes);
        const std::size_t length = kept + kHugePage;
        void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        char* const start = static_cast<char*>(memory);
        char* const aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
        const auto head = static_cast<std::size_t>(aligned - start);
        if (head > 0)
            ::munmap(start, head);
        if (length - head > kept)
            ::munmap(aligned + kept, length - head - kept);
        // Only advice: where the system offers no huge pages the buffer works as it is.
        ::madvise(aligned, kept, MADV_HUGEPAGE);
        return {aligned, kept};
    }
#endif
    const std::size_t length = mappedLength(bytes);
    void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_NOHUGEPAGE
    // Where the system is set to use huge pages everywhere, these stay ordinary pages all the
    // same (see large_buffer.h).
    ::madvise(memory, length, MADV_NOHUGEPAGE);
#endif
    return {static_cast<char*>(memory), length};
}

void unmap(const Mapping& mapping) {
    ::munmap(mapping.data, mapping.length);
}

// The system commits pages as they are first touched.
void commit(const Mapping&, std::size_t, std::size_t) {}

void discard(const Mapping& mapping, std::size_t from) {
    ::madvise(mapping.data + from, mapping.length - from, MADV_DONTNEED);
}

} // namespace tamvelor::pages
