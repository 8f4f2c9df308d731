#pragma once

// The catalogue in memory: the file's bytes kept once, every record's fields as views into
// them, and the title order over the records.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor {

using FieldList = std::span<const std::string_view>;

// The loader's window on the world: a progress bar and a chance for the splash to repaint.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void setMaximum(std::uint64_t bytes) = 0;
    virtual void setPosition(std::uint64_t bytes) = 0;
    // Lets pending window events run, so the splash repaints while loading.
    virtual void processEvents() {}
};

// A catalogue file that exists but cannot be read; the message is "Cannot open file <path>".
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalogue {
public:
    Catalogue();

    // Reads the whole file once. Throws CatalogueError when it cannot be opened or read.
    static Catalogue load(const std::string& path, LoadProgress* progress = nullptr);
    static Catalogue fromBytes(std::string bytes, LoadProgress* progress = nullptr);

    // N, the number of records. Records are numbered 0..N-1 in file order and reached in
    // title order through positions 0..N-1.
    std::uint32_t recordCount() const { return static_cast<std::uint32_t>(m_recordFirstField.size() - 1); }

    // The record table has one empty slot after the last record: fields(N) is that slot.
    std::uint32_t slotCount() const { return recordCount() + 1; }
    FieldList fields(std::uint32_t record) const;

    // A field the record lacks (only a NUL byte can cut a record short) reads as empty text.
    std::string_view field(std::uint32_t record, int index) const;

    const std::vector<std::uint32_t>& titleOrder() const { return m_titleOrder; }
    std::uint32_t recordAt(std::uint32_t position) const { return m_titleOrder[position]; }
    std::string_view fieldAt(std::uint32_t position, int index) const { return field(recordAt(position), index); }

    // The file offset just past the last LF: where the progress bar ends.
    std::uint64_t consumedBytes() const { return m_consumed; }

private:
    void parse(LoadProgress* progress);
    void sortTitles();

    // A vector keeps its buffer when moved, so the field views stay valid.
    std::vector<char> m_bytes;
    std::vector<std::string_view> m_fields;
    std::vector<std::size_t> m_recordFirstField; // N + 1 entries: record r owns [first[r], first[r+1])
    std::vector<std::uint32_t> m_titleOrder;
    std::uint64_t m_consumed = 0;
};

} // namespace tamvelor
