#pragma once

// Memory for the catalogue's large tables and texts. Where the system offers them, a large
// buffer is backed by transparent huge pages: on a virtual machine the first touch of every
// fresh 4 KiB page costs tens of microseconds, which for a catalogue of a gigabyte is most of
// its loading time.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tamvelor {

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Room for `bytes` bytes, left as the system hands it out. Throws std::bad_alloc.
    explicit LargeBuffer(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t capacity() const { return m_capacity; }
    // Gives the whole pages past `bytes` back to the system; they read as zeros if touched again.
    void discardFrom(std::size_t bytes);

private:
    void release();

    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_alignment = 0;
};

// A fixed number of plain values in a LargeBuffer.
template <typename T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t count)
        : m_buffer(count * sizeof(T))
        , m_count(count) {}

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

    // Forgets the values past `count`; the memory stays.
    void truncate(std::size_t count) {
        if (count < m_count)
            m_count = count;
    }

private:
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

    std::size_t size() const { return m_low.size(); }
    // Offsets are set in ascending index order and never decrease.
    void set(std::size_t index, std::uint64_t offset);
    std::uint64_t operator[](std::size_t index) const { return m_highStarts.empty() ? m_low[index] : withHigh(index); }

private:
    std::uint64_t withHigh(std::size_t index) const;

    LargeArray<std::uint32_t> m_low;
    // Entry h - 1: the first index whose offset has high word h or more.
    std::vector<std::size_t> m_highStarts;
};

} // namespace tamvelor
