#pragma once

// Some fields of every record, upper-cased once and laid end to end in title order, each field
// followed by an LF. No field holds an LF, so a needle without one can match only inside a
// single field, and one scan of the whole buffer answers a question about every record.

#include "catalogue/catalogue.h"
#include "search/substring_search.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace tamvelor {

class PackedFields {
public:
    PackedFields(const Catalogue& catalogue, std::initializer_list<int> fieldIndexes);

    std::uint32_t recordCount() const { return static_cast<std::uint32_t>(m_start.size() - 1); }
    std::size_t size() const { return m_size; }

    // Needles must be upper-cased, non-empty and free of LF; nothing else is checked here.

    // Appends the positions whose fields hold any of the needles, in ascending order.
    void findAll(const std::vector<SubstringSearcher>& needles, std::vector<std::uint32_t>& out) const;
    // Whether the record at `position` holds any of the needles in one of its fields.
    bool holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const;

private:
    void findEach(const SubstringSearcher& needle, std::vector<std::uint32_t>& out) const;
    std::uint32_t positionOf(std::size_t offset, std::uint32_t from) const;
    std::string_view record(std::uint32_t position) const;

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    // N + 1 offsets: the record at position p owns [m_start[p], m_start[p + 1]).
    std::vector<std::size_t> m_start;
};

} // namespace tamvelor
