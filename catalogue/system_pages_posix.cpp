#include "system_pages.h"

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

// The page size the measurements chose (see large_buffer.h); TAMVELOR_PAGES=huge or 4k overrides
// it.
constexpr bool kHugePagesByDefault = true;

bool hugePagesAsked() {
    static const bool asked = [] {
        const char* pages = std::getenv("TAMVELOR_PAGES");
        if (pages && std::strcmp(pages, "huge") == 0)
            return true;
        if (pages && std::strcmp(pages, "4k") == 0)
            return false;
        return kHugePagesByDefault;
    }();
    return asked;
}
#endif

} // namespace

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
