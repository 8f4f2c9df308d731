#include "catalogue.h"

#include "cp1251.h"
#include "fields.h"
#include "file_bytes.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tamvelor {
namespace {

// The splash needs no more than about sixty repaints a second; handing control to the
// event loop after every record would cost more than the loading itself.
class ProgressThrottle {
public:
    explicit ProgressThrottle(LoadProgress* progress)
        : m_progress(progress) {}

    void report(std::uint64_t position) {
        if (!m_progress || (++m_calls & 0xFF) != 0)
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

constexpr std::size_t kPrefixBytes = 8;

std::uint64_t titlePrefix(std::string_view title) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < kPrefixBytes; ++i)
        prefix = (prefix << 8) | (i < title.size() ? static_cast<unsigned char>(title[i]) : 0u);
    return prefix;
}

} // namespace

Catalogue::Catalogue()
    : m_recordFirstField{0} {}

Catalogue Catalogue::load(const std::string& path, LoadProgress* progress) {
    Catalogue catalogue;
    auto bytes = readFileBytes(path);
    if (!bytes)
        throw CatalogueError("Cannot open file " + path);
    catalogue.m_bytes = std::move(*bytes);
    catalogue.parse(progress);
    return catalogue;
}

Catalogue Catalogue::fromBytes(std::string bytes, LoadProgress* progress) {
    Catalogue catalogue;
    catalogue.m_bytes.assign(bytes.begin(), bytes.end());
    bytes = std::string(); // the catalogue keeps one copy of the file, not two
    catalogue.parse(progress);
    return catalogue;
}

FieldList Catalogue::fields(std::uint32_t record) const {
    if (record >= recordCount())
        return {};
    const auto first = m_recordFirstField[record];
    return FieldList(m_fields.data() + first, m_recordFirstField[record + 1] - first);
}

std::string_view Catalogue::field(std::uint32_t record, int index) const {
    const FieldList list = fields(record);
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : std::string_view{};
}

void Catalogue::parse(LoadProgress* progress) {
    if (progress)
        progress->setMaximum(m_bytes.size());
    ProgressThrottle throttle(progress);

    const char* const begin = m_bytes.data();
    const char* const end = begin + m_bytes.size();
    // Counting the records first lets the field table grow once: a catalogue of a million
    // records would otherwise copy its fields several times over while growing.
    std::size_t records = 0;
    for (const char* at = begin; at < end; ++records) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!lf)
            break;
        at = static_cast<const char*>(lf) + 1;
    }
    m_recordFirstField.reserve(records + 1);
    m_fields.reserve(records * (kSeparatorsPerRecord + 1));

    const char* line = begin;
    // Text after the last LF forms no record. An empty file has no buffer at all, which memchr
    // must not be given even with a length of zero.
    while (line < end) {
        const void* lf = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
        if (!lf)
            break;
        const char* lineEnd = static_cast<const char*>(lf);
        splitFields(std::string_view(line, static_cast<std::size_t>(lineEnd - line)), m_fields);
        m_recordFirstField.push_back(m_fields.size());
        line = lineEnd + 1;
        m_consumed = static_cast<std::uint64_t>(line - begin);
        throttle.report(m_consumed);
    }
    throttle.finish(m_consumed);
    sortTitles();
}

void Catalogue::sortTitles() {
    // Most titles differ within their first eight bytes, so those bytes, read as one big-endian
    // number, decide most comparisons without reaching into the records. Titles hold no NUL
    // byte, so padding a short title with zeros keeps it before every longer title it begins.
    struct Entry {
        std::uint64_t prefix;
        std::uint32_t record;
    };
    std::vector<Entry> entries(recordCount());
    for (std::uint32_t r = 0; r < recordCount(); ++r)
        entries[r] = {titlePrefix(field(r, RusName)), r};

    // Stable: records with equal titles keep their file order.
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string_view titleA = field(a.record, RusName), titleB = field(b.record, RusName);
        return titleLess(titleA.substr(std::min(titleA.size(), kPrefixBytes)),
                         titleB.substr(std::min(titleB.size(), kPrefixBytes)));
    });

    m_titleOrder.resize(entries.size());
    std::transform(entries.begin(), entries.end(), m_titleOrder.begin(), [](const Entry& e) { return e.record; });
}

} // namespace tamvelor
