#include "packed_fields.h"

#include "catalogue/cp1251.h"
#include "substring_search.h"

#include <algorithm>
#include <cstring>

namespace tamvelor {

PackedFields::PackedFields(const Catalogue& catalogue, std::initializer_list<int> fieldIndexes) {
    const std::uint32_t count = catalogue.recordCount();
    m_start.resize(std::size_t{count} + 1);

    std::size_t total = 0;
    for (std::uint32_t p = 0; p < count; ++p)
        for (int index : fieldIndexes)
            total += catalogue.fieldAt(p, index).size() + 1;

    m_bytes = std::make_unique_for_overwrite<char[]>(total);
    m_size = total;
    char* out = m_bytes.get();
    for (std::uint32_t p = 0; p < count; ++p) {
        m_start[p] = static_cast<std::size_t>(out - m_bytes.get());
        for (int index : fieldIndexes) {
            const std::string_view field = catalogue.fieldAt(p, index);
            if (!field.empty())
                std::memcpy(out, field.data(), field.size());
            out += field.size();
            *out++ = '\n';
        }
    }
    m_start[count] = total;
    upperCaseInPlace(m_bytes.get(), m_size);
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

void PackedFields::findEach(std::string_view needle, std::vector<std::uint32_t>& out) const {
    const std::string_view all(m_bytes.get(), m_size);
    std::size_t from = 0;
    std::uint32_t position = 0;
    while (from < m_size) {
        const std::size_t hit = findSubstring(all.substr(from), needle);
        if (hit == std::string_view::npos)
            return;
        position = positionOf(from + hit, position);
        out.push_back(position);
        // One hit decides the record; its other fields need no look.
        from = m_start[std::size_t{position} + 1];
    }
}

void PackedFields::findAll(const std::vector<std::string_view>& needles, std::vector<std::uint32_t>& out) const {
    if (needles.size() == 1) {
        findEach(needles.front(), out);
        return;
    }
    // Several needles (ticked genres): each scan finds its own records; a record found by more
    // than one is listed once, in position order.
    std::vector<std::uint32_t> found;
    std::vector<bool> passes(recordCount(), false);
    for (const auto needle : needles) {
        found.clear();
        findEach(needle, found);
        for (const auto position : found)
            passes[position] = true;
    }
    for (std::uint32_t p = 0; p < recordCount(); ++p)
        if (passes[p])
            out.push_back(p);
}

bool PackedFields::holdsAny(std::uint32_t position, const std::vector<std::string_view>& needles) const {
    const std::string_view fields = record(position);
    return std::any_of(needles.begin(), needles.end(), [&](std::string_view needle) {
        return findSubstring(fields, needle) != std::string_view::npos;
    });
}

} // namespace tamvelor
