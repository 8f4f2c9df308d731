#include "large_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tamvelor {
namespace {

// Buffers below this size come from the heap: they are a few pages at most, and a mapping of
// their own would cost more than their page faults.
constexpr std::size_t kOwnPagesFrom = std::size_t{1} << 20;
constexpr std::size_t kPlainAlignment = 64;

#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The page size the measurements chose (see the header); TAMVELOR_PAGES=huge or 4k overrides it.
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

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    const std::size_t rounded = (bytes + unit - 1) / unit * unit;
    if (rounded < bytes)
        throw std::bad_alloc();
    return rounded;
}

} // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) {
    allocate(bytes, false);
}

LargeBuffer LargeBuffer::reserve(std::size_t bytes) {
    LargeBuffer buffer;
    buffer.allocate(bytes, true);
    return buffer;
}

void LargeBuffer::allocate(std::size_t bytes, bool reserveOnly) {
    if (bytes == 0)
        return;
    if (bytes < kOwnPagesFrom) {
        m_data = static_cast<char*>(::operator new (bytes, std::align_val_t{kPlainAlignment}));
        m_capacity = bytes;
        return;
    }
#ifdef _WIN32
    const std::size_t length = roundUp(bytes, 64 * 1024);
    void* memory = ::VirtualAlloc(nullptr, length, reserveOnly ? MEM_RESERVE : MEM_RESERVE | MEM_COMMIT,
                                  reserveOnly ? PAGE_NOACCESS : PAGE_READWRITE);
    if (!memory)
        throw std::bad_alloc();
    m_data = static_cast<char*>(memory);
    m_capacity = bytes;
    m_mapped = length;
    m_reserved = reserveOnly;
#else
    // A reservation may be many times what is ever touched: it is kept out of the system's
    // count of promised memory, as the pages touched are counted when they are.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (reserveOnly ? MAP_NORESERVE : 0);
#if defined(__linux__)
    if (hugePagesAsked()) {
        // Aligned to a huge page, so that every 2 MiB of the buffer can be one; the slack
        // before and after is unmapped.
        const std::size_t kept = roundUp(bytes, kHugePage);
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
        m_data = aligned;
        m_mapped = kept;
        // Only advice: where the system offers no huge pages the buffer works as it is.
        ::madvise(m_data, m_mapped, MADV_HUGEPAGE);
        m_capacity = bytes;
        m_reserved = reserveOnly;
        return;
    }
#endif
    const std::size_t length = roundUp(bytes, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<char*>(memory);
    m_capacity = bytes;
    m_mapped = length;
    m_reserved = reserveOnly;
#if defined(__linux__)
    // Where the system is set to use huge pages everywhere, these stay ordinary pages all the
    // same (see the header).
    ::madvise(m_data, m_mapped, MADV_NOHUGEPAGE);
#endif
#endif
}

LargeBuffer::~LargeBuffer() {
    release();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
    , m_reserved(std::exchange(other.m_reserved, false)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
        m_reserved = std::exchange(other.m_reserved, false);
    }
    return *this;
}

void LargeBuffer::release() {
    if (m_data && m_mapped == 0) {
        ::operator delete (m_data, std::align_val_t{kPlainAlignment});
    } else if (m_data) {
#ifdef _WIN32
        ::VirtualFree(m_data, 0, MEM_RELEASE);
#else
        ::munmap(m_data, m_mapped);
#endif
    }
    m_data = nullptr;
    m_capacity = 0;
    m_mapped = 0;
    m_reserved = false;
}

void LargeBuffer::commit(std::size_t from, std::size_t to) {
#ifdef _WIN32
    if (!m_reserved || from >= to)
        return;
    constexpr std::size_t kPage = 4096;
    const std::size_t first = from / kPage * kPage;
    const std::size_t last = std::min(roundUp(to, kPage), m_mapped);
    // Committing pages that are committed already leaves them and their bytes as they are.
    if (!::VirtualAlloc(m_data + first, last - first, MEM_COMMIT, PAGE_READWRITE))
        throw std::bad_alloc();
#else
    (void)from;
    (void)to;
#endif
}

void LargeBuffer::discardFrom(std::size_t bytes) {
    // Only a buffer of its own pages: a small one may share its last page with other memory.
    if (m_mapped == 0)
        return;
    constexpr std::size_t kPage = 4096;
    const std::size_t from = roundUp(bytes, kPage);
    if (from >= m_mapped)
        return;
#ifdef _WIN32
    ::VirtualFree(m_data + from, m_mapped - from, MEM_DECOMMIT);
    if (!m_reserved) // what is given back must be committed again before use
        m_reserved = true;
#else
    ::madvise(m_data + from, m_mapped - from, MADV_DONTNEED);
#endif
}

void OffsetTable::set(std::size_t index, std::uint64_t offset) {
    while ((offset >> 32) > m_highStarts.size())
        m_highStarts.push_back(index);
    m_low[index] = static_cast<std::uint32_t>(offset);
}

std::uint64_t OffsetTable::withHigh(std::size_t index) const {
    const auto high = std::upper_bound(m_highStarts.begin(), m_highStarts.end(), index) - m_highStarts.begin();
    return (static_cast<std::uint64_t>(high) << 32) | m_low[index];
}

} // namespace tamvelor
