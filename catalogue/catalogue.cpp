#include "catalogue.h"

#include "cp1251.h"
#include "fields.h"
#include "file_bytes.h"
#include "parallel.h"
#include "stock_id.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tamvelor {

// The splash needs no more than about sixty repaints a second; handing control to the
// event loop after every record would cost more than the loading itself. (docs/decisions.md:
// "Progress moves about sixty times a second".)
class Catalogue::Progress {
public:
    explicit Progress(LoadProgress* progress)
        : m_progress(progress) {}

    void setMaximum(std::uint64_t bytes) {
        if (m_progress)
            m_progress->setMaximum(bytes);
    }

    void report(std::uint64_t position) {
        if (!m_progress || (++m_calls & 0xFF) != 0)
            return;
        reportNow(position);
    }

    // For steps that are few and long, such as the chunks of a read.
    void reportNow(std::uint64_t position) {
        if (!m_progress)
            return;
        const auto now = Clock::now();
        if (now - m_last < std::chrono::milliseconds(16))
            return;
        m_last = now;
        m_progress->setPosition(position);
        m_progress->processEvents();
    }

    void finish(std::uint64_t position) {
        if (!m_progress)
            return;
        m_progress->setPosition(position);
        m_progress->processEvents();
    }

private:
    using Clock = std::chrono::steady_clock;
    LoadProgress* m_progress;
    std::uint32_t m_calls = 0;
    Clock::time_point m_last = Clock::now();
};

namespace {

constexpr std::size_t kPrefixBytes = 8;

std::uint64_t titlePrefix(std::string_view title) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < kPrefixBytes; ++i)
        prefix = (prefix << 8) | (i < title.size() ? static_cast<unsigned char>(title[i]) : 0u);
    return prefix;
}

// How many LFs `size` bytes hold, and the offset just past the last of them (0 without one).
struct LineFeeds {
    std::uint64_t count = 0;
    std::size_t end = 0;
};

LineFeeds countLineFeeds(const char* data, std::size_t size) {
    LineFeeds found;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), lf)));
        if (mask != 0) {
            found.count += static_cast<std::uint64_t>(__builtin_popcount(mask));
            found.end = i + 32 - static_cast<std::size_t>(__builtin_clz(mask));
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\n') {
            ++found.count;
            found.end = i + 1;
        }
    }
    return found;
}

} // namespace

Catalogue Catalogue::load(const std::string& path, LoadProgress* progress, Order order) {
    Catalogue catalogue;
    Progress bar(progress);
    LineFeeds total;
    // The LFs are counted while each piece of the file is fresh in the cache, and they move
    // the bar: reading is most of the loading.
    auto bytes = readFileSnapshot(
        path,
        [&](std::uint64_t size) {
            bar.setMaximum(size);
            return LargeArray<char>(static_cast<std::size_t>(size));
        },
        [&](const char* piece, std::size_t size, std::uint64_t offset) {
            const LineFeeds found = countLineFeeds(piece, size);
            total.count += found.count;
            if (found.count > 0)
                total.end = static_cast<std::size_t>(offset) + found.end;
            bar.reportNow(total.end);
        });
    if (!bytes)
        throw CatalogueError("Cannot open file " + path);
    catalogue.m_bytes = std::move(*bytes);
    catalogue.indexLines(total.count, bar, total.end, order);
    return catalogue;
}

Catalogue Catalogue::fromBytes(std::string bytes, LoadProgress* progress) {
    Catalogue catalogue;
    Progress bar(progress);
    bar.setMaximum(bytes.size());
    catalogue.m_bytes = LargeArray<char>(bytes.size());
    if (!bytes.empty())
        std::memcpy(catalogue.m_bytes.data(), bytes.data(), bytes.size());
    bytes = std::string(); // the catalogue keeps one copy of the file, not two
    const LineFeeds lineFeeds = countLineFeeds(catalogue.m_bytes.data(), catalogue.m_bytes.size());
    catalogue.indexLines(lineFeeds.count, bar, 0, Order::Title);
    return catalogue;
}

std::string_view Catalogue::line(std::uint32_t record) const {
    if (record >= recordCount())
        return {};
    const std::uint64_t start = m_lineStart[record];
    return {m_bytes.data() + start, static_cast<std::size_t>(m_lineStart[std::size_t{record} + 1] - start - 1)};
}

FieldList Catalogue::fields(std::uint32_t record) const {
    FieldList list;
    if (record < recordCount())
        splitFields(line(record), list);
    return list;
}

std::string_view Catalogue::field(std::uint32_t record, int index) const {
    return record < recordCount() ? fieldOf(line(record), index) : std::string_view{};
}

void Catalogue::indexLines(std::uint64_t records, Progress& progress, std::uint64_t barFloor, Order order) {
    m_lineStart = OffsetTable(static_cast<std::size_t>(records) + 1);
    const char* const begin = m_bytes.data();
    const char* const end = begin + m_bytes.size();
    const char* line = begin;
    for (std::uint64_t r = 0; r < records; ++r) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        m_lineStart.set(static_cast<std::size_t>(r), static_cast<std::uint64_t>(line - begin));
        line = lineEnd + 1;
        m_consumed = static_cast<std::uint64_t>(line - begin);
        // A file moved the bar while it was read; from there on the bar only stays painted.
        progress.report(std::max(barFloor, m_consumed));
    }
    m_lineStart.set(static_cast<std::size_t>(records), m_consumed);
    if (order == Order::Title)
        sortTitles();
    progress.finish(m_consumed);
}

void Catalogue::sortTitles() {
    // Most titles differ within their first eight bytes, so those bytes, read as one big-endian
    // number, decide most comparisons without reaching into the records. Titles hold no NUL
    // byte, so padding a short title with zeros keeps it before every longer title it begins.
    // The identifier's value rides along: the same split of the line gives it.
    struct Entry {
        std::uint64_t prefix;
        std::uint32_t record;
        std::int32_t stockId;
    };
    const std::uint32_t count = recordCount();
    LargeArray<Entry> entries(count);
    std::vector<std::uint32_t> unused;
    runInParts(
        count,
        [&](std::size_t first, std::size_t last, std::vector<std::uint32_t>&) {
            std::string_view firstFields[RusName + 1];
            for (auto r = static_cast<std::uint32_t>(first); r < last; ++r) {
                splitFirstFields(line(r), firstFields, RusName + 1);
                entries[r] = {titlePrefix(firstFields[RusName]), r, stockIdValue(firstFields[StockId])};
            }
        },
        unused);

    // Equal titles keep their file order: the record number decides last.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.record < b.record;
    });
    // Titles that share all eight bytes of their prefix, none of them a zero of padding, are
    // decided by the rest of their bytes.
    std::vector<std::pair<std::string_view, Entry>> run;
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && entries[j].prefix == entries[i].prefix)
            ++j;
        if (j - i > 1 && (entries[i].prefix & 0xFF) != 0) {
            run.clear();
            for (std::size_t k = i; k < j; ++k)
                run.emplace_back(field(entries[k].record, RusName).substr(kPrefixBytes), entries[k]);
            std::stable_sort(run.begin(), run.end(),
                             [](const auto& a, const auto& b) { return titleLess(a.first, b.first); });
            for (std::size_t k = i; k < j; ++k)
                entries[k] = run[k - i].second;
        }
        i = j;
    }

    m_titleOrder = LargeArray<std::uint32_t>(count);
    m_stockIds = LargeArray<std::int32_t>(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        m_titleOrder[p] = entries[p].record;
        m_stockIds[p] = entries[p].stockId;
    }
}

} // namespace tamvelor
