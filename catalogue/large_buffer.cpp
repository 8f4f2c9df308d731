#include "large_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tamvelor {
namespace {

// Huge pages are 2 MiB. Smaller buffers stay in ordinary pages: a huge page half used by a
// small table would cost more memory than its page faults cost time.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPlainAlignment = 64;

} // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) {
    if (bytes == 0)
        return;
#ifdef __linux__
    if (bytes >= kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (rounded < bytes)
            throw std::bad_alloc();
        m_data = static_cast<char*>(::operator new (rounded, std::align_val_t{kHugePage}));
        m_capacity = rounded;
        m_alignment = kHugePage;
        // Only advice: where the system offers no huge pages the buffer works as it is.
        ::madvise(m_data, rounded, MADV_HUGEPAGE);
        return;
    }
#endif
    m_data = static_cast<char*>(::operator new (bytes, std::align_val_t{kPlainAlignment}));
    m_capacity = bytes;
    m_alignment = kPlainAlignment;
}

LargeBuffer::~LargeBuffer() {
    release();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_alignment(std::exchange(other.m_alignment, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_alignment = std::exchange(other.m_alignment, 0);
    }
    return *this;
}

void LargeBuffer::release() {
    if (m_data)
        ::operator delete (m_data, std::align_val_t{m_alignment});
    m_data = nullptr;
    m_capacity = 0;
}

void LargeBuffer::discardFrom(std::size_t bytes) {
#ifdef __linux__
    // Only a buffer of its own pages: a small one may share its last page with other memory.
    constexpr std::size_t kPage = 4096;
    const std::size_t from = (bytes + kPage - 1) / kPage * kPage;
    if (m_alignment == kHugePage && from < m_capacity)
        ::madvise(m_data + from, m_capacity - from, MADV_DONTNEED);
#else
    (void)bytes;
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
