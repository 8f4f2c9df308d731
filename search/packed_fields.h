#pragma once

// A search over one of the catalogue's packed texts (see PackedText): some fields of every
// record, upper-cased and laid end to end in file order. Questions and answers are in title
// positions: the records a scan finds are turned into positions through the catalogue's table of
// each record's position.

#include "catalogue/catalogue.h"
#include "search/substring_search.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tamvelor {

// Catalogue positions in title order. A search's results may be a million of them: they take
// pages of their own (see PageAllocator).
using Positions = std::vector<std::uint32_t, PageAllocator<std::uint32_t>>;

class PackedFields {
public:
    PackedFields() = default;
    // Reads the catalogue's buffers, which must outlive it; a catalogue without a title order has
    // none, and then no record is found.
    PackedFields(const Catalogue& catalogue, const PackedText* text);

    std::uint32_t recordCount() const { return m_text ? m_text->recordCount() : 0; }
    std::size_t size() const { return m_text ? m_text->size : 0; }

    // Needles must be upper-cased, non-empty and free of LF; nothing else is checked here.

    // Appends the positions whose fields hold any of the needles, in ascending order. A large
    // buffer is searched on every core, each in its own stretch of the file.
    void findAll(const std::vector<SubstringSearcher>& needles, Positions& out) const;
    // The positions among `candidates` (ascending) whose fields hold any of the needles.
    void findAmong(const std::vector<SubstringSearcher>& needles, const Positions& candidates, Positions& out) const;
    // Whether the record at `position` holds any of the needles in one of its fields.
    bool holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const;

private:
    // Hands each record in [first, last) whose fields hold the needle to `sink`, in file order.
    template <typename Sink>
    void findEach(const SubstringSearcher& needle, std::uint32_t first, std::uint32_t last, Sink&& sink) const;
    bool recordHoldsAny(std::uint32_t record, const std::vector<SubstringSearcher>& needles) const;
    std::uint32_t recordAt(std::uint64_t offset, std::uint32_t from) const;
    std::string_view record(std::uint32_t record) const;

    const PackedText* m_text = nullptr;
    std::span<const std::uint32_t> m_titleOrder;
    std::span<const std::uint32_t> m_positions;
    // One bitmap of positions for each stretch a search runs on; kept between searches, which
    // therefore run one at a time, as the window's do.
    mutable std::vector<std::vector<std::uint64_t>> m_marks;
};

} // namespace tamvelor
