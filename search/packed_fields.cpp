#include "packed_fields.h"

#include "catalogue/cp1251.h"
#include "substring_search.h"

#include <algorithm>
#include <utility>

namespace tamvelor {
namespace {

// Far enough ahead to hide a memory access behind the search of the records between.
constexpr std::size_t kPrefetchBytes = 4096;

} // namespace

PackedFields::PackedFields(const Catalogue& catalogue, std::initializer_list<int> fieldIndexes) {
    // The buffer is in title order, but the catalogue's records lie in memory in file order:
    // reading them in title order would wait on memory at every record. So the sizes and the
    // copying go in file order, and only the writes land scattered.
    const std::uint32_t count = catalogue.recordCount();
    const auto& order = catalogue.titleOrder();
    auto packedSize = [&](std::uint32_t record) {
        std::size_t size = 0;
        for (int index : fieldIndexes)
            size += catalogue.field(record, index).size() + 1;
        return size;
    };

    std::vector<std::uint32_t> positionOf(count);
    for (std::uint32_t p = 0; p < count; ++p)
        positionOf[order[p]] = p;
    // m_start first holds each position's size, then becomes the running offsets.
    m_start.assign(std::size_t{count} + 1, 0);
    for (std::uint32_t r = 0; r < count; ++r)
        m_start[positionOf[r]] = packedSize(r);
    std::size_t total = 0;
    for (std::uint32_t p = 0; p < count; ++p)
        total += std::exchange(m_start[p], total);
    m_start[count] = total;

    m_bytes = std::make_unique_for_overwrite<char[]>(total);
    m_size = total;
    for (std::uint32_t r = 0; r < count; ++r) {
        char* out = m_bytes.get() + m_start[positionOf[r]];
        for (int index : fieldIndexes) {
            const std::string_view field = catalogue.field(r, index);
            copyUpperCased(out, field.data(), field.size());
            out += field.size();
            *out++ = '\n';
        }
    }
}

std::string_view PackedFields::record(std::uint32_t position) const {
    return std::string_view(m_bytes.get() + m_start[position], m_start[position + 1] - m_start[position]);
}

std::uint32_t PackedFields::positionOf(std::size_t offset, std::uint32_t from) const {
    // Hits arrive in ascending order and are often close together, so gallop forward from the
    // previous one rather than bisect the whole table. m_start[N] lies past every offset.
    const std::size_t last = recordCount();
    std::size_t low = from;
    std::size_t high = std::min<std::size_t>(low + 1, last);
    std::size_t step = 1;
    while (m_start[high] <= offset) {
        low = high;
        step *= 2;
        high = std::min(low + step, last);
    }
    const auto bound = std::upper_bound(m_start.begin() + static_cast<std::ptrdiff_t>(low) + 1,
                                        m_start.begin() + static_cast<std::ptrdiff_t>(high) + 1, offset);
    return static_cast<std::uint32_t>(bound - m_start.begin() - 1);
}

void PackedFields::findEach(const SubstringSearcher& needle, std::vector<std::uint32_t>& out) const {
    const std::string_view all(m_bytes.get(), m_size);
    std::size_t from = 0;
    std::size_t prefetched = 0;
    std::uint32_t position = 0;
    while (from < m_size) {
        const std::size_t hit = needle.find(all.substr(from));
        if (hit == std::string_view::npos)
            return;
        position = positionOf(from + hit, position);
        out.push_back(position);
        // One hit decides the record; its other fields need no look. Jumping over them breaks
        // the stream the processor would prefetch by itself, so keep it going by hand.
        from = m_start[std::size_t{position} + 1];
        const std::size_t wanted = std::min(from + kPrefetchBytes, m_size);
        for (prefetched = std::max(prefetched, from); prefetched < wanted; prefetched += 64)
            __builtin_prefetch(m_bytes.get() + prefetched);
    }
}

void PackedFields::findAll(const std::vector<SubstringSearcher>& needles, std::vector<std::uint32_t>& out) const {
    if (needles.size() == 1) {
        findEach(needles.front(), out);
        return;
    }
    // Several needles (ticked genres): each scan finds its own records; a record found by more
    // than one is listed once, in position order.
    std::vector<std::uint32_t> found;
    std::vector<bool> passes(recordCount(), false);
    for (const auto& needle : needles) {
        found.clear();
        findEach(needle, found);
        for (const auto position : found)
            passes[position] = true;
    }
    for (std::uint32_t p = 0; p < recordCount(); ++p)
        if (passes[p])
            out.push_back(p);
}

bool PackedFields::holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const {
    const std::string_view fields = record(position);
    return std::any_of(needles.begin(), needles.end(),
                       [&](const SubstringSearcher& needle) { return needle.find(fields) != std::string_view::npos; });
}

} // namespace tamvelor
