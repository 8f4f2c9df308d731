#include "packed_fields.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/parallel.h"
#include "substring_search.h"

#include <algorithm>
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

PackedFields::PackedFields(const Catalogue& catalogue, std::initializer_list<int> fieldIndexes)
    : m_fieldIndexes(fieldIndexes)
    , m_start(std::size_t{catalogue.recordCount()} + 1) {
    // The fields are disjoint stretches of their line, so no record packs to more than its line
    // and an LF per field. Pages past what the fields fill are never touched.
    const std::uint64_t records = catalogue.recordCount();
    const std::uint64_t bound = catalogue.consumedBytes() - records + records * m_fieldIndexes.size();
    m_bytes = LargeBuffer(static_cast<std::size_t>(bound));
}

void PackedFields::fill(const Catalogue& catalogue, std::initializer_list<PackedFields*> targets) {
    const std::vector<PackedFields*> list(targets);
    const std::uint32_t count = catalogue.recordCount();
    // Each part of the positions packs into its own stretch of each buffer, starting where the
    // records before it could end at most; the stretches are then moved together.
    const std::size_t parts = partsToFill(catalogue, list);
    std::vector<std::uint32_t> first(parts + 1);
    for (std::size_t k = 0; k <= parts; ++k)
        first[k] = static_cast<std::uint32_t>(std::uint64_t{count} * k / parts);
    const std::vector<std::uint64_t> lineBytes = lineBytesBefore(catalogue, first);

    // regionStart[t][k] and regionEnd[t][k]: where part k's bytes of target t lie.
    std::vector<std::vector<std::size_t>> regionStart(list.size(), std::vector<std::size_t>(parts));
    std::vector<std::vector<std::size_t>> regionEnd = regionStart;
    for (std::size_t t = 0; t < list.size(); ++t)
        for (std::size_t k = 0; k < parts; ++k)
            regionStart[t][k] =
                static_cast<std::size_t>(lineBytes[k] + std::uint64_t{first[k]} * list[t]->m_fieldIndexes.size());

    std::vector<std::uint32_t> unused;
    runParts(
        parts,
        [&](std::size_t k, std::vector<std::uint32_t>&) {
            std::vector<std::size_t> at(list.size());
            for (std::size_t t = 0; t < list.size(); ++t)
                at[t] = regionStart[t][k];
            fillPart(catalogue, list, first[k], first[k + 1], at);
            for (std::size_t t = 0; t < list.size(); ++t)
                regionEnd[t][k] = at[t];
        },
        unused);
    for (std::size_t t = 0; t < list.size(); ++t)
        list[t]->joinParts(first, regionStart[t], regionEnd[t]);
}

std::size_t PackedFields::partsToFill(const Catalogue& catalogue, const std::vector<PackedFields*>& targets) {
    // Parts write their offsets at the same time, which the offset table allows only while no
    // offset needs its high word.
    for (const PackedFields* target : targets)
        if (target->m_bytes.capacity() > 0xFFFFFFFFu)
            return 1;
    if (catalogue.consumedBytes() < kParallelBytes)
        return 1;
    return std::clamp<std::size_t>(catalogue.recordCount(), 1, coreCount());
}

std::vector<std::uint64_t> PackedFields::lineBytesBefore(const Catalogue& catalogue,
                                                         const std::vector<std::uint32_t>& first) {
    // The line lengths come from the line table alone; no record's bytes are read.
    const auto order = catalogue.titleOrder();
    std::vector<std::uint64_t> before(first.size(), 0);
    std::uint64_t sum = 0;
    std::size_t k = 0;
    for (std::uint32_t p = 0; p < first.back(); ++p) {
        while (first[k] == p)
            before[k++] = sum;
        sum += catalogue.line(order[p]).size();
    }
    while (k < first.size())
        before[k++] = sum;
    return before;
}

void PackedFields::fillPart(const Catalogue& catalogue, const std::vector<PackedFields*>& targets, std::uint32_t first,
                            std::uint32_t last, std::vector<std::size_t>& at) {
    int wanted = 0;
    for (const PackedFields* target : targets)
        for (int index : target->m_fieldIndexes)
            wanted = std::max(wanted, index + 1);
    std::vector<std::string_view> fields(static_cast<std::size_t>(wanted));

    // The buffers are in title order, so the writes run straight on while the records are read
    // where they lie; asking for a record's line a few records ahead hides most of the wait.
    const auto order = catalogue.titleOrder();
    constexpr std::uint32_t kAhead = 8;
    for (std::uint32_t p = first; p < last; ++p) {
        if (p + kAhead < last)
            prefetch(catalogue.line(order[p + kAhead]).data());
        splitFirstFields(catalogue.line(order[p]), fields.data(), wanted);
        for (std::size_t t = 0; t < targets.size(); ++t)
            at[t] = targets[t]->append(p, at[t], fields.data());
    }
}

std::size_t PackedFields::append(std::uint32_t position, std::size_t at, const std::string_view* fields) {
    m_start.set(position, at);
    char* out = m_bytes.data() + at;
    for (int index : m_fieldIndexes) {
        const std::string_view field = fields[index];
        copyUpperCased(out, field.data(), field.size());
        out += field.size();
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - m_bytes.data());
}

void PackedFields::joinParts(const std::vector<std::uint32_t>& first, const std::vector<std::size_t>& regionStart,
                             const std::vector<std::size_t>& regionEnd) {
    std::size_t end = regionEnd[0];
    for (std::size_t k = 1; k < regionStart.size(); ++k) {
        const std::size_t shift = regionStart[k] - end;
        if (shift > 0) {
            std::memmove(m_bytes.data() + end, m_bytes.data() + regionStart[k], regionEnd[k] - regionStart[k]);
            for (std::uint32_t p = first[k]; p < first[k + 1]; ++p)
                m_start.set(p, m_start[p] - shift);
        }
        end += regionEnd[k] - regionStart[k];
    }
    m_size = end;
    m_start.set(first.back(), m_size);
    // What the parts left past the end is given back rather than kept resident.
    m_bytes.discardFrom(m_size);
}

std::string_view PackedFields::record(std::uint32_t position) const {
    const std::uint64_t start = m_start[position];
    return {m_bytes.data() + start, static_cast<std::size_t>(m_start[std::size_t{position} + 1] - start)};
}

std::uint32_t PackedFields::positionOf(std::uint64_t offset, std::uint32_t from) const {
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
    // The last position in (low, high] whose start is not past the offset; low's start is not.
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_start[middle] <= offset)
            low = middle;
        else
            high = middle;
    }
    return static_cast<std::uint32_t>(m_start[high] <= offset ? high : low);
}

void PackedFields::findEach(const SubstringSearcher& needle, std::uint32_t first, std::uint32_t last,
                            std::vector<std::uint32_t>& out) const {
    const std::size_t end = static_cast<std::size_t>(m_start[last]);
    const std::string_view all(m_bytes.data(), end);
    std::size_t from = static_cast<std::size_t>(m_start[first]);
    std::size_t prefetched = 0;
    std::uint32_t position = first;
    while (from < end) {
        const std::size_t hit = needle.find(all.substr(from));
        if (hit == std::string_view::npos)
            return;
        position = positionOf(from + hit, position);
        out.push_back(position);
        // One hit decides the record; its other fields need no look. Jumping over them breaks
        // the stream the processor would prefetch by itself, so keep it going by hand.
        from = static_cast<std::size_t>(m_start[std::size_t{position} + 1]);
        const std::size_t wanted = std::min(from + kPrefetchBytes, end);
        for (prefetched = std::max(prefetched, from); prefetched < wanted; prefetched += 64)
            prefetch(m_bytes.data() + prefetched);
    }
}

void PackedFields::findAllIn(const std::vector<SubstringSearcher>& needles, std::uint32_t first, std::uint32_t last,
                             std::vector<std::uint32_t>& out) const {
    if (needles.size() == 1) {
        findEach(needles.front(), first, last, out);
        return;
    }
    // Several needles (ticked genres): each scan finds its own records; a record found by more
    // than one is listed once, in position order.
    std::vector<std::uint32_t> found;
    std::vector<bool> passes(last - first, false);
    for (const auto& needle : needles) {
        found.clear();
        findEach(needle, first, last, found);
        for (const auto position : found)
            passes[position - first] = true;
    }
    for (std::uint32_t p = first; p < last; ++p)
        if (passes[p - first])
            out.push_back(p);
}

void PackedFields::findAll(const std::vector<SubstringSearcher>& needles, std::vector<std::uint32_t>& out) const {
    const std::uint32_t count = recordCount();
    const std::size_t parts = m_size < kParallelBytes ? 1 : std::min<std::size_t>(coreCount(), count);
    if (parts <= 1) {
        findAllIn(needles, 0, count, out);
        return;
    }
    // Stretches of about equal bytes, each starting at a record's start.
    std::vector<std::uint32_t> bounds(parts + 1, count);
    bounds[0] = 0;
    for (std::size_t k = 1; k < parts; ++k)
        bounds[k] = std::max(bounds[k - 1], positionOf(m_size / parts * k, bounds[k - 1]));
    // Room for every position up front: a common needle finds most records, and growing the
    // vectors would copy them and touch fresh memory several times over.
    out.reserve(out.size() + count);
    runParts(
        parts,
        [&](std::size_t k, std::vector<std::uint32_t>& part) {
            if (k > 0)
                part.reserve(bounds[k + 1] - bounds[k]);
            findAllIn(needles, bounds[k], bounds[k + 1], part);
        },
        out);
}

void PackedFields::findAmong(const std::vector<SubstringSearcher>& needles,
                             const std::vector<std::uint32_t>& candidates, std::vector<std::uint32_t>& out) const {
    runInParts(
        candidates.size(),
        [&](std::size_t first, std::size_t last, std::vector<std::uint32_t>& part) {
            for (std::size_t i = first; i < last; ++i)
                if (holdsAny(candidates[i], needles))
                    part.push_back(candidates[i]);
        },
        out);
}

bool PackedFields::holdsAny(std::uint32_t position, const std::vector<SubstringSearcher>& needles) const {
    const std::string_view fields = record(position);
    return std::any_of(needles.begin(), needles.end(),
                       [&](const SubstringSearcher& needle) { return needle.find(fields) != std::string_view::npos; });
}

} // namespace tamvelor
