#pragma once

// The catalogue in memory: the file's bytes kept once, where each record's line starts, the
// title order over the records, and the searched fields upper-cased. A record's fields are split
// from its line when asked for.

#include "catalogue/large_buffer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor {

using FieldList = std::vector<std::string_view>;
class InputFile;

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

// Some fields of every record, upper-cased and laid end to end in file order, each field followed
// by an LF. No field holds an LF, so a needle without one can match only inside a single field,
// and one scan of the whole buffer answers a question about every record.
struct PackedText {
    LargeBuffer bytes;
    std::size_t size = 0;
    // N + 1 offsets: record r owns [start[r], start[r + 1]).
    OffsetTable start;

    std::uint32_t recordCount() const { return start.size() == 0 ? 0 : static_cast<std::uint32_t>(start.size() - 1); }
};

// The fields the disc filter searches, filled while the file is read.
struct SearchedText {
    PackedText vendor; // Vendor
    PackedText text;   // RusName, EngName, LongDesc, Creator
    PackedText genre;  // Genre
};

class Catalogue {
public:
    Catalogue() = default;
    // Move-only: the field views it hands out point into its own buffer.
    Catalogue(Catalogue&&) noexcept = default;
    Catalogue& operator=(Catalogue&&) noexcept = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Whether loading puts the records in title order. A one-shot search that orders only what
    // it finds leaves them in file order: titleOrder() is then empty and no position is valid.
    // TitleOnly gives the title order, identifiers and positions without the searched fields,
    // for a reader that goes through every record once and searches nothing.
    enum class Order { Title, FileOnly, TitleOnly };

    // Reads the file once, up to the size it had when opened: a file that grows meanwhile
    // gives the catalogue it was at that moment. Throws CatalogueError when it cannot be opened
    // or read, std::bad_alloc when memory runs out.
    static Catalogue load(const std::string& path, LoadProgress* progress = nullptr, Order order = Order::Title);
    // `pieceBytes` sets the size of the pieces the work is split into (tests and fuzzing use
    // small ones, so that records cross them); 0 takes the loader's own. Small pieces are shared
    // out between threads unless `oneThread` keeps them all on the calling one.
    static Catalogue fromBytes(std::string bytes, LoadProgress* progress = nullptr, std::size_t pieceBytes = 0,
                               Order order = Order::Title, bool oneThread = false);

    // N, the number of records. Records are numbered 0..N-1 in file order and reached in
    // title order through positions 0..N-1.
    std::uint32_t recordCount() const {
        return m_lineStart.size() == 0 ? 0 : static_cast<std::uint32_t>(m_lineStart.size() - 1);
    }

    // The record table has one empty slot after the last record: fields(N) is that slot.
    std::uint32_t slotCount() const { return recordCount() + 1; }
    FieldList fields(std::uint32_t record) const;

    // A field the record lacks (only a NUL byte can cut a record short) reads as empty text.
    std::string_view field(std::uint32_t record, int index) const;
    // The record's bytes without the ending LF; empty past the last record.
    std::string_view line(std::uint32_t record) const;

    std::span<const std::uint32_t> titleOrder() const { return {m_order.data(), orderedCount()}; }
    std::uint32_t recordAt(std::uint32_t position) const { return m_order[position]; }
    std::string_view fieldAt(std::uint32_t position, int index) const { return field(recordAt(position), index); }
    // The numeric value of each record's StockId, by position (see stockIdValue); empty without
    // a title order.
    std::span<const std::int32_t> stockIdsByPosition() const {
        // Kept as unsigned words beside the order; an int32_t may read the bytes of a uint32_t.
        return {reinterpret_cast<const std::int32_t*>(m_order.data() + orderedCount()), orderedCount()};
    }
    // Each record's position in the title order, by record number; empty without a title order.
    std::span<const std::uint32_t> positionsByRecord() const {
        return {m_order.data() + 2 * orderedCount(), orderedCount()};
    }
    // The searched fields in file order; null unless loaded in Order::Title. They stay where they are
    // when the catalogue is moved.
    const SearchedText* searchedText() const { return m_searched.get(); }

    // The file's bytes as read, every record line with its LF and what follows the last LF.
    std::string_view bytes() const { return {m_bytes.data(), m_bytes.size()}; }

    // The file offset just past the last LF: where the progress bar ends.
    std::uint64_t consumedBytes() const { return m_consumed; }

private:
    class Progress;
    class Loader;
    struct TitleEntry;
    void build(const InputFile* file, std::uint64_t size, std::size_t pieceBytes, Order order, Progress& bar,
               const std::string& path, bool oneThread = false);
    void finish(Loader& loader, const InputFile* file, std::uint64_t size, Order order, const std::string& path);
    void sortTitles(LargeArray<TitleEntry>& entries);
    void orderTiedTitles(LargeArray<TitleEntry>& entries, std::size_t first, std::size_t last) const;
    void findSearchedStarts(const Loader& loader);

    LargeArray<char> m_bytes;
    // N + 1 entries: record r is the line from m_lineStart[r] up to the LF before m_lineStart[r + 1].
    OffsetTable m_lineStart;
    std::size_t orderedCount() const { return m_order.size() / 3; }

    // N values each, end to end: the title order (the record at each position), the numeric
    // StockId at each position, and each record's position. Empty without a title order.
    LargeArray<std::uint32_t> m_order;
    std::unique_ptr<SearchedText> m_searched;
    std::uint64_t m_consumed = 0;
};

} // namespace tamvelor
