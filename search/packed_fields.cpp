#include "packed_fields.h"

#include "catalogue/parallel.h"
#include "search_threads.h"
#include "substring_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tamvelor {
namespace {

// Far enough ahead to hide a memory access behind the search of the records between.
constexpr std::size_t kPrefetchBytes = 4096;
// Below this many bytes a second thread costs more than it saves.
constexpr std::size_t kParallelBytes = std::size_t{1} << 20;

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace

PackedFields::PackedFields(const Catalogue& catalogue, const PackedText* text)
    : m_text(catalogue.titleOrder().size() == catalogue.recordCount() ? text : nullptr)
    , m_titleOrder(catalogue.titleOrder())
    , m_positions(catalogue.positionsByRecord()) {}

std::string_view PackedFields::record(std::uint32_t record) const {
    const std::uint64_t start = m_text->start[record];
    return {m_text->bytes.data() + start, static_cast<std::size_t>(m_text->start[std::size_t{record} + 1] - start)};
}

std::uint32_t PackedFields::recordAt(std::uint64_t offset, std::uint32_t from) const {
    // Hits arrive in ascending order and are often close together, so gallop forward from the
    // previous one rather than bisect the whole table. start[N] lies past every offset.
    const OffsetTable& start = m_text->start;
    const std::size_t last = recordCount();
    std::size_t low = from;
    std::size_t high = std::min<std::size_t>(low + 1, last);
    std::size_t step = 1;
    while (start[high] <= offset) {
        low = high;
        step *= 2;
        high = std::min(low + step, last);
    }
    // The last record in (low, high] whose start is not past the offset; low's start is not.
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (start[middle] <= offset)
            low = middle;
        else
            high = middle;
    }
    return static_cast<std::uint32_t>(start[high] <= offset ? high : low);
}

template <typename Sink>
void PackedFields::findEach(const SubstringSearcher& needle, std::uint32_t first, std::uint32_t last,
                            Sink&& sink) const {
    const OffsetTable& start = m_text->start;
    const char* const bytes = m_text->bytes.data();
    const std::size_t end = static_cast<std::size_t>(start[last]);
    const std::string_view all(bytes, end);
    std::size_t from = static_cast<std::size_t>(start[first]);
    std::size_t prefetched = 0;
    std::uint32_t record = first;
    while (from < end) {
        const std::size_t hit = needle.find(all.substr(from));
        if (hit == std::string_view::npos)
            return;
        record = recordAt(from + hit, record);
        sink(record);
        // One hit decides the record; its other fields need no look. Jumping over them breaks
        // the stream the processor would prefetch by itself, so keep it going by hand.
        from = static_cast<std::size_t>(start[std::size_t{record} + 1]);
        const std::size_t wanted = std::min(from + kPrefetchBytes, end);
        for (prefetched = std::max(prefetched, from); prefetched < wanted; prefetched += 64)
            prefetch(bytes + prefetched);
    }
}

void PackedFields::findAll(const std::vector<SubstringSearcher>& needles, Positions& out) const {
    const std::uint32_t count = recordCount();
    if (count == 0)
        return;
    const std::size_t parts = size() < kParallelBytes ? 1 : std::min<std::size_t>(coreCount(), count);
    // Stretches of about equal bytes, each starting at a record's start.
    std::vector<std::uint32_t> bounds(parts + 1, count);
    bounds[0] = 0;
    for (std::size_t k = 1; k < parts; ++k)
        bounds[k] = std::max(bounds[k - 1], recordAt(size() / parts * k, bounds[k - 1]));

    // Each stretch marks the positions of the records it finds in a bitmap of its own, which
    // also lists a record that several needles find once; the bitmaps read together give the
    // positions in order. They are kept from one search to the next: fresh pages cost more than
    // clearing these.
    const std::size_t words = (std::size_t{count} + 63) / 64;
    m_marks.resize(parts);
    runSearchParts(parts, [&](std::size_t k) {
        std::vector<std::uint64_t>& marks = m_marks[k];
        marks.assign(words, 0);
        for (const auto& needle : needles)
            findEach(needle, bounds[k], bounds[k + 1], [&](std::uint32_t record) {
                const std::uint32_t position = m_positions[record];
                marks[position / 64] |= std::uint64_t{1} << (position % 64);
            });
    });
    std::size_t hits = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < parts; ++k)
            bits |= m_marks[k][w];
        hits += static_cast<std::size_t>(std::popcount(bits));
    }
    out.reserve(out.size() + hits);
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < parts; ++k)
            bits |= m_marks[k][w];
        for (; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
}

void PackedFields::findAmong(const std::vector<SubstringSearcher>& needles, const Positions& candidates,
                             Positions& out) const {
    if (recordCount() == 0)
        return;
    const std::size_t count = candidates.size();
    const std::size_t parts = count < 4096 ? 1 : std::min(coreCount(), count);
    std::vector<Positions> found(parts);
    runSearchParts(parts, [&](std::size_t k) {
        // The candidates' records lie anywhere in the buffer: ask for a few ahead.
        constexpr std::size_t kAhead = 8;
        const std::size_t first = count * k / parts;
        const std::size_t last = count * (k + 1) / parts;
        Positions& part = found[k];
        part.reserve(last - first);
        for (std::size_t i = first; i < last; ++i) {
            if (i + kAhead < last)
                prefetch(m_text->bytes.data() + m_text->start[m_titleOrder[candidates[i + kAhead]]]);
            if (recordHoldsAny(m_titleOrder[candidates[i]], needles))
                part.push_back(candidates[i]);
        }
    });
    std::size_t total = 0;
    for (const Positions& part : found)
        total += part.size();
    out.reserve(out.size() + total);
    for (const Positions& part : found)
        out.insert(out.end(), part.begin(), part.end());
}

bool PackedFields::holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const {
    return position < recordCount() && recordHoldsAny(m_titleOrder[position], needles);
}

bool PackedFields::recordHoldsAny(std::uint32_t record, const std::vector<SubstringSearcher>& needles) const {
    const std::string_view fields = this->record(record);
    return std::any_of(needles.begin(), needles.end(),
                       [&](const SubstringSearcher& needle) { return needle.find(fields) != std::string_view::npos; });
}

} // namespace tamvelor
