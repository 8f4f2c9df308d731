#pragma once

// Some fields of every record, upper-cased once and laid end to end in title order, each field
// followed by an LF. No field holds an LF, so a needle without one can match only inside a
// single field, and one scan of the whole buffer answers a question about every record.

#include "catalogue/catalogue.h"
#include "catalogue/large_buffer.h"
#include "search/substring_search.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tamvelor {

class PackedFields {
public:
    PackedFields() = default;
    // Takes the room the fields can need at most, so that running out of memory shows here and
    // not while the buffer fills. Throws std::bad_alloc.
    PackedFields(const Catalogue& catalogue, std::initializer_list<int> fieldIndexes);

    // Fills the buffers in one pass over the records in title order, a large catalogue's on every
    // core.
    static void fill(const Catalogue& catalogue, std::initializer_list<PackedFields*> targets);

    std::uint32_t recordCount() const {
        return m_start.size() == 0 ? 0 : static_cast<std::uint32_t>(m_start.size() - 1);
    }
    std::size_t size() const { return m_size; }

    // Needles must be upper-cased, non-empty and free of LF; nothing else is checked here.

    // Appends the positions whose fields hold any of the needles, in ascending order. A large
    // buffer is searched on every core, each in its own stretch of positions.
    void findAll(const std::vector<SubstringSearcher>& needles, std::vector<std::uint32_t>& out) const;
    // The positions among `candidates` (ascending) whose fields hold any of the needles.
    void findAmong(const std::vector<SubstringSearcher>& needles, const std::vector<std::uint32_t>& candidates,
                   std::vector<std::uint32_t>& out) const;
    // Whether the record at `position` holds any of the needles in one of its fields.
    bool holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const;

private:
    static std::size_t partsToFill(const Catalogue& catalogue, const std::vector<PackedFields*>& targets);
    static std::vector<std::uint64_t> lineBytesBefore(const Catalogue& catalogue,
                                                      const std::vector<std::uint32_t>& first);
    static void fillPart(const Catalogue& catalogue, const std::vector<PackedFields*>& targets, std::uint32_t first,
                         std::uint32_t last, std::vector<std::size_t>& at);
    // Packs the record at `position` from offset `at`; returns where it ends.
    std::size_t append(std::uint32_t position, std::size_t at, const std::string_view* fields);
    void joinParts(const std::vector<std::uint32_t>& first, const std::vector<std::size_t>& regionStart,
                   const std::vector<std::size_t>& regionEnd);
    void findEach(const SubstringSearcher& needle, std::uint32_t first, std::uint32_t last,
                  std::vector<std::uint32_t>& out) const;
    void findAllIn(const std::vector<SubstringSearcher>& needles, std::uint32_t first, std::uint32_t last,
                   std::vector<std::uint32_t>& out) const;
    std::uint32_t positionOf(std::uint64_t offset, std::uint32_t from) const;
    std::string_view record(std::uint32_t position) const;

    std::vector<int> m_fieldIndexes;
    LargeBuffer m_bytes;
    std::size_t m_size = 0;
    // N + 1 offsets: the record at position p owns [m_start[p], m_start[p + 1]).
    OffsetTable m_start;
};

} // namespace tamvelor
