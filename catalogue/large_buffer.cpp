#include "large_buffer.h"

#include "system_pages.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tamvelor {
namespace {

// Buffers below this size come from the heap: they are a few pages at most, and a mapping of
// their own would cost more than their page faults.
constexpr std::size_t kOwnPagesFrom = std::size_t{1} << 20;
constexpr std::size_t kPlainAlignment = 64;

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
    const pages::Mapping mapping = pages::map(bytes, reserveOnly);
    m_data = mapping.data;
    m_capacity = bytes;
    m_mapped = mapping.length;
    m_reserved = reserveOnly;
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
        pages::unmap({m_data, m_mapped});
    }
    m_data = nullptr;
    m_capacity = 0;
    m_mapped = 0;
    m_reserved = false;
}

void LargeBuffer::commit(std::size_t from, std::size_t to) {
    if (m_reserved && from < to)
        pages::commit({m_data, m_mapped}, from, to);
}

void LargeBuffer::discardFrom(std::size_t bytes) {
    // Only a buffer of its own pages: a small one may share its last page with other memory.
    if (m_mapped == 0)
        return;
    constexpr std::size_t kPage = 4096;
    const std::size_t from = pages::roundUp(bytes, kPage);
    if (from >= m_mapped)
        return;
    pages::discard({m_data, m_mapped}, from);
    // What is given back must be committed again before use, where the system asks for that.
    m_reserved = true;
}

void* allocateLarge(std::size_t bytes) {
    if (bytes < kOwnPagesFrom)
        return ::operator new (bytes == 0 ? 1 : bytes, std::align_val_t{kPlainAlignment});
    return pages::map(bytes, false).data;
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes < kOwnPagesFrom)
        ::operator delete (block, std::align_val_t{kPlainAlignment});
    else
        pages::unmap({static_cast<char*>(block), pages::mappedLength(bytes)});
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
