#pragma once

// Memory for the catalogue's large tables and texts, in pages of their own.
//
// Which pages: every page a new process touches for the first time costs a page fault, and on a
// virtual machine the host may have to back it first, at a price that differs from host to host
// (docs/performance.md). On the two-core machines measured first a fresh 4 KiB page cost 16 to 50
// microseconds, warm or cold, so that reading a gigabyte into them took seconds, and 2 MiB pages
// cost a small part of that. On a later host a fresh 4 KiB page cost about 1.5 microseconds and huge
// pages cost more, above all "cold" ones: the host takes back memory left free for a couple of
// seconds, and a program started after a pause paid several times as much for its first touch
// of huge pages (a cold start at 65,535 records 7.7 × L in huge pages, 2.9 × L in 4 KiB pages).
// So on Linux the first large buffer times the touch of a few fresh 4 KiB pages and keeps them
// where they are cheap, asking for transparent huge pages where they are not;
// TAMVELOR_PAGES=4k or huge overrides the choice, for measuring. Windows gives huge pages only to
// privileged programs: ordinary pages.
//
// Tables whose length is known only at the end (one entry a record, before the records are
// counted) are reserved for the most they can need and committed as they fill: address space
// alone costs no memory, and what stays untouched is never resident.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tamvelor {

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Room for `bytes` bytes, left as the system hands it out. Throws std::bad_alloc.
    explicit LargeBuffer(std::size_t bytes);
    // Address space for up to `bytes` bytes; only what commit() covers may be touched.
    static LargeBuffer reserve(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t capacity() const { return m_capacity; }
    // Makes [from, to) of a reserved buffer usable; a no-op where the system commits pages as
    // they are touched (Linux) and for a buffer that was not reserved. Safe from several
    // threads at once. Throws std::bad_alloc.
    void commit(std::size_t from, std::size_t to);
    // Gives the whole pages past `bytes` back to the system; they read as zeros if touched again.
    void discardFrom(std::size_t bytes);

private:
    void allocate(std::size_t bytes, bool reserveOnly);
    void release();

    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    // How the memory was taken: 0 none, else the mapping's length (Linux) or a marker.
    std::size_t m_mapped = 0;
    bool m_reserved = false;
};

// Memory for a vector that may grow large, such as a search's results: from 1 MiB on, each block
// has pages of its own, as a LargeBuffer has, so that a million results meet the pages that are
// cheap to touch rather than the heap's fresh 4 KiB ones (on the machine measured, 4 MiB of them
// took longer to touch than the search that filled them). Smaller blocks come from the heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

template <typename T> struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <typename U> PageAllocator(const PageAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { freeLarge(block, count * sizeof(T)); }
    template <typename U> bool operator==(const PageAllocator<U>&) const noexcept { return true; }
};

// A fixed number of plain values in a LargeBuffer.
template <typename T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t count)
        : m_buffer(count * sizeof(T))
        , m_count(count) {}
    // Room for up to `bound` values, of which none is committed yet (see LargeBuffer::reserve).
    static LargeArray reserve(std::size_t bound) {
        LargeArray array;
        array.m_buffer = LargeBuffer::reserve(bound * sizeof(T));
        array.m_count = bound;
        return array;
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T* data() { return reinterpret_cast<T*>(m_buffer.data()); }
    const T* data() const { return reinterpret_cast<const T*>(m_buffer.data()); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + m_count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_count; }

    // Makes values [first, last) of a reserved array usable.
    void commit(std::size_t first, std::size_t last) { m_buffer.commit(first * sizeof(T), last * sizeof(T)); }
    // Forgets the values past `count`; the memory stays.
    void truncate(std::size_t count) {
        if (count < m_count)
            m_count = count;
    }
    // Forgets the values past `count` and gives their whole pages back.
    void shrink(std::size_t count) {
        truncate(count);
        m_buffer.discardFrom(m_count * sizeof(T));
    }

    // The same memory as values of another plain type, as many as fit; this array is left empty.
    template <typename U> LargeArray<U> into() && {
        static_assert(alignof(U) <= alignof(std::max_align_t), "a buffer is aligned for any plain value");
        LargeArray<U> other;
        other.m_count = m_count * sizeof(T) / sizeof(U);
        other.m_buffer = std::move(m_buffer);
        m_count = 0;
        return other;
    }

private:
    template <typename U> friend class LargeArray;
    LargeBuffer m_buffer;
    std::size_t m_count = 0;
};

// Ascending 64-bit offsets held in 32 bits each: the high words change at most once every
// 4 GiB, so only the indexes where they change are kept apart.
class OffsetTable {
public:
    OffsetTable() = default;
    explicit OffsetTable(std::size_t count)
        : m_low(count) {}
    // Room for up to `bound` offsets, committed as they are set (see LargeBuffer::reserve).
    static OffsetTable reserve(std::size_t bound) {
        OffsetTable table;
        table.m_low = LargeArray<std::uint32_t>::reserve(bound);
        return table;
    }

    std::size_t size() const { return m_low.size(); }
    // Offsets are set in ascending index order and never decrease.
    void set(std::size_t index, std::uint64_t offset);
    // Sets an offset below 4 GiB; the indexes may be set in any order, from several threads.
    void setLow(std::size_t index, std::uint32_t offset) { m_low[index] = offset; }
    std::uint64_t operator[](std::size_t index) const { return m_highStarts.empty() ? m_low[index] : withHigh(index); }
    // Where the low word of an offset is kept, for asking the memory for it ahead of its turn.
    const void* lowWordAddress(std::size_t index) const { return m_low.data() + index; }

    void commit(std::size_t first, std::size_t last) { m_low.commit(first, last); }
    // Keeps the first `count` offsets and gives the rest of the room back.
    void shrink(std::size_t count) { m_low.shrink(count); }

private:
    std::uint64_t withHigh(std::size_t index) const;

    LargeArray<std::uint32_t> m_low;
    // Entry h - 1: the first index whose offset has high word h or more.
    std::vector<std::size_t> m_highStarts;
};

} // namespace tamvelor
