#include "catalogue.h"

#include "cp1251.h"
#include "fields.h"
#include "input_file.h"
#include "parallel.h"
#include "stock_id.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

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

// Pieces the size of a processor's cache or so: read, then split and packed while still in it.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;
// Below this many bytes a second thread costs more than it saves.
constexpr std::uint64_t kParallelBytes = std::uint64_t{1} << 20;

// Titles hold no NUL byte, so padding a short title with zeros keeps it before every longer
// title it begins; the first bytes read as big-endian numbers order as the bytes do.
constexpr std::size_t kTitleKeyBytes = 24;

void titleKey(std::string_view title, std::uint64_t (&key)[3]) {
    unsigned char bytes[kTitleKeyBytes] = {};
    if (!title.empty())
        std::memcpy(bytes, title.data(), std::min(title.size(), kTitleKeyBytes));
    for (int word = 0; word < 3; ++word) {
        key[word] = 0;
        for (int i = 0; i < 8; ++i)
            key[word] = (key[word] << 8) | bytes[8 * word + i];
    }
}

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace

// One entry of the title sort: the title's first 24 bytes, the record and its StockId's value.
// Titles that share all 24 bytes are decided by their lines, read again from anywhere in the
// file: sixteen bytes left a fifth of a generated million titles tied, 24 leave about one in a
// hundred.
struct Catalogue::TitleEntry {
    std::uint64_t key[3];
    std::uint32_t record;
    std::int32_t stockId;

    bool sameKey(const TitleEntry& other) const {
        return key[0] == other.key[0] && key[1] == other.key[1] && key[2] == other.key[2];
    }
    // Whether the key holds no zero of padding: the title may go on past it.
    bool keyFull() const { return (key[2] & 0xFF) != 0; }
    bool operator<(const TitleEntry& other) const {
        for (int word = 0; word < 3; ++word) {
            if (key[word] != other.key[word])
                return key[word] < other.key[word];
        }
        return record < other.record;
    }
};

// Reads the file and makes the catalogue in one pass: the cores take its pieces in turn, each
// reads a piece, splits the lines that start in it and, once the pieces before it have said how
// many records and bytes they hold, writes its records' offsets, title entries, identifiers and
// upper-cased searched fields where they belong in file order, while the piece is in the cache.
// A line that runs past its piece's end belongs to the piece where it starts.
class Catalogue::Loader {
public:
    Loader(Catalogue& catalogue, const InputFile* file, std::uint64_t size, std::size_t pieceBytes, Order order,
           Progress& bar, bool oneThread)
        : m_oneThread(oneThread)
        , m_catalogue(catalogue)
        , m_file(file)
        , m_size(size)
        , m_pieceBytes(pieceBytes)
        , m_titles(order != Order::FileOnly)
        , m_search(order == Order::Title)
        , m_bar(bar)
        , m_pieces(static_cast<std::size_t>((size + pieceBytes - 1) / pieceBytes))
        , m_readState(new std::atomic<int>[m_pieces])
        , m_before(m_pieces + 1)
        , m_published(new std::atomic<bool>[m_pieces + 1]) {
        for (std::size_t k = 0; k < m_pieces; ++k)
            m_readState[k].store(file ? kUnread : kRead, std::memory_order_relaxed);
        for (std::size_t k = 0; k <= m_pieces; ++k)
            m_published[k].store(k == 0, std::memory_order_relaxed);
    }

    // Fills the catalogue's tables; returns false when a read failed. A file that came up short
    // leaves truncatedAt() below the size.
    bool run();
    std::uint64_t truncatedAt() const { return m_truncatedAt.load(); }
    // Whether an offset reached 4 GiB while several threads wrote: the work must be done again
    // on one thread, which can keep such offsets.
    bool overflowed() const { return m_overflow.load(); }

    LargeArray<TitleEntry> entries;

    // What the pieces before one hold.
    struct Totals {
        std::uint64_t records = 0;
        std::uint64_t vendor = 0;
        std::uint64_t text = 0;
        std::uint64_t genre = 0;
        std::uint64_t consumed = 0; // just past the last LF
    };

private:
    enum { kUnread, kReading, kRead };

    // One line of a piece, split.
    struct Line {
        std::uint64_t start;
        std::uint64_t end; // its LF
        std::string_view stockId, title, vendor, genre;
        std::string_view text[4];
    };
    // A piece of many short lines keeps only so many of them split; the rest are split again
    // when they are written, still in the cache.
    static constexpr std::size_t kKeptLines = 8192;

    void work(bool onCallingThread);
    void ensureRead(std::size_t piece);
    void processPiece(std::size_t piece, std::vector<Line>& lines);
    Line splitLine(std::uint64_t start, std::uint64_t end) const;
    const char* findLineEnd(std::uint64_t from);
    void publish(std::size_t piece, const Totals& totals);
    void fail(std::exception_ptr error);

    bool m_oneThread;
    bool m_threaded = false;
    std::atomic<bool> m_overflow{false};
    Catalogue& m_catalogue;
    const InputFile* m_file;
    const std::uint64_t m_size;
    const std::size_t m_pieceBytes;
    const bool m_titles; // title entries and identifiers
    const bool m_search; // the searched fields packed
    Progress& m_bar;
    const std::size_t m_pieces;
    std::unique_ptr<std::atomic<int>[]> m_readState;
    std::vector<Totals> m_before;
    std::unique_ptr<std::atomic<bool>[]> m_published;
    std::atomic<std::size_t> m_nextPiece{0};
    std::atomic<std::uint64_t> m_truncatedAt{~std::uint64_t{0}};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_readFailed{false};
    std::mutex m_errorMutex;
    std::exception_ptr m_error;

public:
    std::uint64_t records() const { return m_before[m_pieces].records; }
    const Totals& totals() const { return m_before[m_pieces]; }
    std::size_t pieceCount() const { return m_pieces; }
    // Whether the pieces were shared out between threads.
    bool threaded() const { return m_threaded; }
    // What the pieces before `piece` hold; totalsBefore(pieceCount()) is totals().
    const Totals& totalsBefore(std::size_t piece) const { return m_before[piece]; }
    void rethrow() const {
        if (m_error)
            std::rethrow_exception(m_error);
    }
};

void Catalogue::Loader::fail(std::exception_ptr error) {
    std::lock_guard lock(m_errorMutex);
    if (!m_error)
        m_error = std::move(error);
    m_failed.store(true);
}

void Catalogue::Loader::ensureRead(std::size_t piece) {
    int state = m_readState[piece].load(std::memory_order_acquire);
    if (state == kRead)
        return;
    if (state == kUnread && m_readState[piece].compare_exchange_strong(state, kReading)) {
        const std::uint64_t from = std::uint64_t{piece} * m_pieceBytes;
        const std::uint64_t to = std::min<std::uint64_t>(from + m_pieceBytes, m_size);
        std::uint64_t at = from;
        while (at < to && !m_failed.load(std::memory_order_relaxed)) {
            const auto got = m_file->readAt(m_catalogue.m_bytes.data() + at, static_cast<std::size_t>(to - at), at);
            if (!got) {
                m_readFailed.store(true);
                m_failed.store(true);
                break;
            }
            if (*got == 0) {
                // Shortened meanwhile: the catalogue is what was there before this point.
                std::uint64_t seen = m_truncatedAt.load();
                while (at < seen && !m_truncatedAt.compare_exchange_weak(seen, at)) {
                }
                break;
            }
            at += *got;
        }
        m_readState[piece].store(kRead, std::memory_order_release);
        m_readState[piece].notify_all();
        return;
    }
    // Another thread is reading it.
    while ((state = m_readState[piece].load(std::memory_order_acquire)) != kRead)
        m_readState[piece].wait(state);
}

const char* Catalogue::Loader::findLineEnd(std::uint64_t from) {
    const char* const bytes = m_catalogue.m_bytes.data();
    while (from < m_size) {
        const std::size_t piece = static_cast<std::size_t>(from / m_pieceBytes);
        ensureRead(piece);
        const std::uint64_t to = std::min<std::uint64_t>((std::uint64_t{piece} + 1) * m_pieceBytes, m_size);
        if (const void* lf = std::memchr(bytes + from, '\n', static_cast<std::size_t>(to - from)))
            return static_cast<const char*>(lf);
        from = to;
    }
    return nullptr;
}

void Catalogue::Loader::publish(std::size_t piece, const Totals& totals) {
    m_before[piece + 1] = totals;
    m_published[piece + 1].store(true, std::memory_order_release);
    m_published[piece + 1].notify_all();
}

Catalogue::Loader::Line Catalogue::Loader::splitLine(std::uint64_t start, std::uint64_t end) const {
    const char* const bytes = m_catalogue.m_bytes.data();
    Line split{start, end, {}, {}, {}, {}, {}};
    if (!m_titles)
        return split;
    std::string_view fields[Creator + 1];
    splitFirstFields(std::string_view(bytes + start, static_cast<std::size_t>(end - start)), fields,
                     m_search ? Creator + 1 : RusName + 1);
    split.stockId = fields[StockId];
    split.title = fields[RusName];
    if (!m_search)
        return split;
    split.vendor = fields[Vendor];
    split.genre = fields[Genre];
    split.text[0] = fields[RusName];
    split.text[1] = fields[EngName];
    split.text[2] = fields[LongDesc];
    split.text[3] = fields[Creator];
    return split;
}

void Catalogue::Loader::processPiece(std::size_t piece, std::vector<Line>& lines) {
    lines.clear();
    Totals mine;
    char* const bytes = m_catalogue.m_bytes.data();
    const std::uint64_t from = std::uint64_t{piece} * m_pieceBytes;
    const std::uint64_t to = std::min<std::uint64_t>(from + m_pieceBytes, m_size);
    try {
        ensureRead(piece);
        // The piece's lines: the one at the file's start, and each that follows an LF of the
        // piece.
        std::uint64_t start = from;
        if (piece > 0) {
            const void* lf = std::memchr(bytes + from, '\n', static_cast<std::size_t>(to - from));
            start = lf ? static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1 : m_size;
        }
        while (start <= to && start < m_size && !m_failed.load(std::memory_order_relaxed)) {
            const char* const lineEnd = findLineEnd(start);
            if (!lineEnd)
                break; // what follows the last LF is no record
            const Line split = splitLine(start, static_cast<std::uint64_t>(lineEnd - bytes));
            mine.vendor += split.vendor.size() + 1;
            mine.genre += split.genre.size() + 1;
            mine.text += split.text[0].size() + split.text[1].size() + split.text[2].size() + split.text[3].size() + 4;
            if (lines.size() < kKeptLines)
                lines.push_back(split);
            ++mine.records;
            start = split.end + 1;
            mine.consumed = start;
        }
    } catch (...) {
        fail(std::current_exception());
    }

    // The pieces before this one hand on their totals; this one adds its own.
    while (!m_published[piece].load(std::memory_order_acquire))
        m_published[piece].wait(false);
    const Totals before = m_before[piece];
    Totals after = before;
    after.records += mine.records;
    after.vendor += mine.vendor;
    after.text += mine.text;
    after.genre += mine.genre;
    if (mine.records > 0)
        after.consumed = mine.consumed;
    publish(piece, after);
    constexpr std::uint64_t kLowLimit = 0xFFFFFFFFu;
    if (!m_oneThread && (after.vendor > kLowLimit || after.text > kLowLimit || after.genre > kLowLimit)) {
        m_overflow.store(true);
        m_failed.store(true);
    }
    if (m_failed.load() || mine.records == 0)
        return;

    try {
        const std::size_t first = static_cast<std::size_t>(before.records);
        const std::size_t last = first + static_cast<std::size_t>(mine.records);
        Catalogue& c = m_catalogue;
        c.m_lineStart.commit(first, last);
        std::uint64_t at[3] = {before.vendor, before.text, before.genre};
        PackedText* targets[3] = {};
        if (m_titles) {
            entries.commit(first, last);
        }
        if (m_search) {
            SearchedText& searched = *c.m_searched;
            targets[0] = &searched.vendor;
            targets[1] = &searched.text;
            targets[2] = &searched.genre;
            const std::uint64_t sizes[3] = {mine.vendor, mine.text, mine.genre};
            for (int t = 0; t < 3; ++t) {
                targets[t]->bytes.commit(static_cast<std::size_t>(at[t]), static_cast<std::size_t>(at[t] + sizes[t]));
            }
        }
        // Where each record starts in the packed texts is found after the sort (findSearchedStarts),
        // so that those tables and the sort's entries are never resident together.
        auto pack = [](PackedText& target, std::uint64_t& offset, const std::string_view* fields, int count) {
            char* out = target.bytes.data() + offset;
            for (int k = 0; k < count; ++k) {
                copyUpperCased(out, fields[k].data(), fields[k].size());
                out += fields[k].size();
                *out++ = '\n';
            }
            offset = static_cast<std::uint64_t>(out - target.bytes.data());
        };
        Line line = lines.front();
        for (std::size_t i = 0; i < mine.records; ++i) {
            if (i < lines.size()) {
                line = lines[i];
            } else {
                const std::uint64_t start = line.end + 1;
                const void* lf = std::memchr(bytes + start, '\n', static_cast<std::size_t>(m_size - start));
                line = splitLine(start, static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes));
            }
            const std::size_t record = first + i;
            c.m_lineStart.set(record, line.start);
            if (!m_titles)
                continue;
            TitleEntry& entry = entries[record];
            titleKey(line.title, entry.key);
            entry.record = static_cast<std::uint32_t>(record);
            entry.stockId = stockIdValue(line.stockId);
            if (!m_search)
                continue;
            pack(*targets[0], at[0], &line.vendor, 1);
            pack(*targets[1], at[1], line.text, 4);
            pack(*targets[2], at[2], &line.genre, 1);
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

void Catalogue::Loader::work(bool onCallingThread) {
    std::vector<Line> lines;
    for (;;) {
        const std::size_t piece = m_nextPiece.fetch_add(1);
        if (piece >= m_pieces)
            return;
        processPiece(piece, lines);
        // The splash repaints from the thread that made it.
        if (onCallingThread)
            m_bar.reportNow(m_before[piece + 1].consumed);
    }
}

bool Catalogue::Loader::run() {
    Catalogue& c = m_catalogue;
    // A record is at least its LF: the tables are reserved for one record a byte, and only what
    // the records fill is ever touched.
    const auto bound = static_cast<std::size_t>(m_size);
    c.m_lineStart = OffsetTable::reserve(bound + 1);
    if (m_search) {
        c.m_searched = std::make_unique<SearchedText>();
        SearchedText& searched = *c.m_searched;
        // A record packs at most its line's bytes, less the LF, and an LF a field.
        searched.vendor.bytes = LargeBuffer::reserve(bound);
        searched.genre.bytes = LargeBuffer::reserve(bound);
        searched.text.bytes = LargeBuffer::reserve(bound * 4);
        for (PackedText* target : {&searched.vendor, &searched.text, &searched.genre})
            target->start = OffsetTable::reserve(bound + 1);
    }
    if (m_titles) {
        entries = LargeArray<TitleEntry>::reserve(bound);
    }

    // Offsets written from several threads at once must stay below 4 GiB, where the tables
    // need no high words. Small pieces asked for by a test run on several threads whatever the
    // size, so that the hand-over between pieces is exercised.
    const bool worthThreads = m_size >= kParallelBytes || m_pieceBytes < kPieceBytes;
    if (m_size >= 0xFFFFFFFFull)
        m_oneThread = true;
    const std::size_t threads = m_pieces > 1 && worthThreads && !m_oneThread ? coreCount() : 1;
    m_threaded = threads > 1;
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back([this] { work(false); });
        } catch (...) {
            break; // no thread to be had: the others take its pieces
        }
    }
    work(true);
    for (auto& helper : helpers)
        helper.join();
    return !m_readFailed.load();
}

Catalogue Catalogue::load(const std::string& path, LoadProgress* progress, Order order) {
    Catalogue catalogue;
    Progress bar(progress);
    auto file = InputFile::open(path);
    if (!file)
        throw CatalogueError("Cannot open file " + path);
    const std::uint64_t size = file->sizeAtOpen();
    bar.setMaximum(size);
    catalogue.m_bytes = LargeArray<char>(static_cast<std::size_t>(size));
    catalogue.build(&*file, size, kPieceBytes, order, bar, path);
    return catalogue;
}

Catalogue Catalogue::fromBytes(std::string bytes, LoadProgress* progress, std::size_t pieceBytes, Order order,
                               bool oneThread) {
    Catalogue catalogue;
    Progress bar(progress);
    bar.setMaximum(bytes.size());
    catalogue.m_bytes = LargeArray<char>(bytes.size());
    if (!bytes.empty())
        std::memcpy(catalogue.m_bytes.data(), bytes.data(), bytes.size());
    const std::uint64_t size = bytes.size();
    bytes = std::string(); // the catalogue keeps one copy of the file, not two
    catalogue.build(nullptr, size, pieceBytes > 0 ? pieceBytes : kPieceBytes, order, bar, {}, oneThread);
    return catalogue;
}

void Catalogue::build(const InputFile* file, std::uint64_t size, std::size_t pieceBytes, Order order, Progress& bar,
                      const std::string& path, bool oneThread) {
    std::uint64_t truncated = size;
    {
        Loader loader(*this, file, size, pieceBytes, order, bar, oneThread);
        const bool read = loader.run();
        loader.rethrow();
        if (!read)
            throw CatalogueError("Cannot open file " + path);
        truncated = loader.truncatedAt();
        if (!loader.overflowed() && truncated >= size) {
            finish(loader, file, size, order, path);
            bar.finish(m_consumed);
            return;
        }
        if (loader.overflowed())
            truncated = size;
    }
    if (truncated < size) {
        // The file shrank while it was read: its bytes up to that point, all read by now, are
        // the catalogue.
        m_bytes.truncate(static_cast<std::size_t>(truncated));
        build(nullptr, truncated, pieceBytes, order, bar, path, oneThread);
    } else {
        build(file, size, pieceBytes, order, bar, path, true);
    }
}

void Catalogue::finish(Loader& loader, const InputFile* file, std::uint64_t size, Order order,
                       const std::string& path) {
    // A file whose reads fail reports no size either (/proc/self/mem): one more read tells it
    // from an empty file. What that read returns belongs to a later state of the file.
    char probe;
    if (file && !file->readAt(&probe, 1, size))
        throw CatalogueError("Cannot open file " + path);

    const auto records = static_cast<std::size_t>(loader.records());
    m_consumed = loader.totals().consumed;
    m_lineStart.commit(records, records + 1);
    m_lineStart.set(records, m_consumed);
    m_lineStart.shrink(records + 1);
    if (order == Order::FileOnly)
        return;
    if (order == Order::Title) {
        const std::uint64_t ends[3] = {loader.totals().vendor, loader.totals().text, loader.totals().genre};
        PackedText* targets[3] = {&m_searched->vendor, &m_searched->text, &m_searched->genre};
        for (int t = 0; t < 3; ++t) {
            targets[t]->size = static_cast<std::size_t>(ends[t]);
            targets[t]->bytes.discardFrom(targets[t]->size);
        }
    }
    loader.entries.shrink(records);
    sortTitles(loader.entries);
    if (order == Order::Title)
        findSearchedStarts(loader);
}

void Catalogue::findSearchedStarts(const Loader& loader) {
    // A record packs one field with its LF in the publisher's and the genre's texts, four in the
    // searched text. The pieces' totals say where each piece's records start, so the pieces are
    // walked on the loader's threads, as long as the offsets need no high words.
    struct Target {
        PackedText* text;
        std::uint64_t Loader::Totals::*offset;
        int fields;
    };
    const Target targets[3] = {{&m_searched->vendor, &Loader::Totals::vendor, 1},
                               {&m_searched->text, &Loader::Totals::text, 4},
                               {&m_searched->genre, &Loader::Totals::genre, 1}};
    const std::size_t records = recordCount();
    bool low = true;
    for (const Target& target : targets) {
        target.text->start.commit(0, records + 1);
        low = low && target.text->size <= 0xFFFFFFFFu;
    }
    const std::size_t pieces = loader.pieceCount();
    const std::size_t parts = low && loader.threaded() ? std::min(coreCount(), pieces) : 1;
    std::vector<std::uint32_t> unused;
    runParts(
        parts,
        [&](std::size_t part, std::vector<std::uint32_t>&) {
            const std::size_t lastPiece = pieces * (part + 1) / parts;
            for (std::size_t piece = pieces * part / parts; piece < lastPiece; ++piece) {
                const auto& from = loader.totalsBefore(piece);
                const auto& to = loader.totalsBefore(piece + 1);
                for (const Target& target : targets) {
                    OffsetTable& start = target.text->start;
                    const char* const bytes = target.text->bytes.data();
                    const std::size_t size = target.text->size;
                    auto at = static_cast<std::size_t>(from.*target.offset);
                    for (auto record = static_cast<std::size_t>(from.records); record < to.records; ++record) {
                        if (low)
                            start.setLow(record, static_cast<std::uint32_t>(at));
                        else
                            start.set(record, at);
                        for (int f = 0; f < target.fields; ++f)
                            at = static_cast<std::size_t>(
                                     static_cast<const char*>(std::memchr(bytes + at, '\n', size - at)) - bytes) +
                                 1;
                    }
                }
            }
        },
        unused);
    for (const Target& target : targets) {
        target.text->start.set(records, target.text->size);
        target.text->start.shrink(records + 1);
    }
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

// Orders the runs of entries in [first, last) whose titles share all the bytes of their key,
// none of them a zero of padding, by the rest of their bytes. Their lines lie all over the file:
// the titles are found first, each line's offsets and then its title asked of the memory a few
// entries ahead, so that the misses overlap rather than follow one another.
void Catalogue::orderTiedTitles(LargeArray<TitleEntry>& entries, std::size_t first, std::size_t last) const {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::vector<std::size_t> tied;
    for (std::size_t i = first; i < last;) {
        std::size_t j = i + 1;
        while (j < last && entries[i].sameKey(entries[j]))
            ++j;
        if (j - i > 1 && entries[i].keyFull()) {
            runs.emplace_back(i, j);
            for (std::size_t k = i; k < j; ++k)
                tied.push_back(k);
        }
        i = j;
    }

    constexpr std::size_t kOffsetsAhead = 32;
    constexpr std::size_t kLinesAhead = 16;
    std::vector<std::string_view> rests(tied.size());
    for (std::size_t t = 0; t < tied.size(); ++t) {
        if (t + kOffsetsAhead < tied.size())
            prefetch(m_lineStart.lowWordAddress(entries[tied[t + kOffsetsAhead]].record));
        if (t + kLinesAhead < tied.size()) {
            const char* ahead = m_bytes.data() + m_lineStart[entries[tied[t + kLinesAhead]].record];
            prefetch(ahead);
            prefetch(ahead + 64);
        }
        rests[t] = fieldOf(line(entries[tied[t]].record), RusName).substr(kTitleKeyBytes);
    }

    std::vector<std::pair<std::string_view, TitleEntry>> run;
    std::size_t t = 0;
    for (const auto& [i, j] : runs) {
        run.clear();
        for (std::size_t k = i; k < j; ++k)
            run.emplace_back(rests[t++], entries[k]);
        std::stable_sort(run.begin(), run.end(),
                         [](const auto& a, const auto& b) { return titleLess(a.first, b.first); });
        for (std::size_t k = i; k < j; ++k)
            entries[k] = run[k - i].second;
    }
}

void Catalogue::sortTitles(LargeArray<TitleEntry>& entries) {
    const std::uint32_t count = recordCount();
    // On several cores: the entries are split around a sampled middle entry, then each side is
    // sorted on its own core. Equal titles keep their file order: the record decides last.
    const std::size_t cores = coreCount();
    if (cores > 1 && count >= 65536) {
        std::vector<TitleEntry> sample;
        for (std::uint32_t k = 0; k < 1023; ++k)
            sample.push_back(entries[std::uint64_t{count} * k / 1023]);
        std::nth_element(sample.begin(), sample.begin() + 511, sample.end());
        const TitleEntry middle = sample[511];
        TitleEntry* const split =
            std::partition(entries.begin(), entries.end(), [&](const TitleEntry& entry) { return entry < middle; });
        std::vector<std::uint32_t> unused;
        runParts(
            2,
            [&](std::size_t part, std::vector<std::uint32_t>&) {
                if (part == 0)
                    std::sort(entries.begin(), split);
                else
                    std::sort(split, entries.end());
            },
            unused);
    } else {
        std::sort(entries.begin(), entries.end());
    }

    // Titles that share all the bytes of their key, none of them a zero of padding, are
    // decided by the rest of their bytes. A run of such titles lies in one part of the work.
    const std::size_t parts = count < 65536 ? 1 : cores;
    std::vector<std::size_t> bounds(parts + 1, count);
    bounds[0] = 0;
    for (std::size_t k = 1; k < parts; ++k) {
        std::size_t at = std::max<std::size_t>(bounds[k - 1], std::uint64_t{count} * k / parts);
        while (at > 0 && at < count && entries[at - 1].sameKey(entries[at]))
            ++at;
        bounds[k] = at;
    }
    std::vector<std::uint32_t> unused;
    runParts(
        parts,
        [&](std::size_t part, std::vector<std::uint32_t>&) {
            orderTiedTitles(entries, bounds[part], bounds[part + 1]);
        },
        unused);

    // The order's three tables take the room of the entries, 12 bytes a record against 32: no
    // new memory beside the sorted entries while a million records are ordered. First, from the
    // last entry back, each entry's record and identifier go to the last quarter of the room:
    // pair p lands in entry 3N/4 + p/4 or later, read already. Then the pairs, which nothing
    // overwrites, give the three tables in the first 12 bytes a record.
    static_assert(sizeof(TitleEntry) == 32, "the three tables and the pairs fit in the entries' room");
    std::uint32_t* const words = reinterpret_cast<std::uint32_t*>(entries.data());
    std::uint32_t* const pairs = words + 6 * std::size_t{count};
    for (std::size_t p = count; p-- > 0;) {
        const TitleEntry& entry = entries[p];
        const std::uint32_t record = entry.record;
        const auto stockId = static_cast<std::uint32_t>(entry.stockId);
        pairs[2 * p] = record;
        pairs[2 * p + 1] = stockId;
    }
    std::uint32_t* const idsByPosition = words + count;
    std::uint32_t* const positions = words + 2 * std::size_t{count};
    runParts(
        parts,
        [&](std::size_t part, std::vector<std::uint32_t>&) {
            constexpr std::size_t kAhead = 16;
            const std::size_t last = std::uint64_t{count} * (part + 1) / parts;
            for (std::size_t p = std::uint64_t{count} * part / parts; p < last; ++p) {
                if (p + kAhead < last)
                    prefetch(&positions[pairs[2 * (p + kAhead)]]);
                const std::uint32_t record = pairs[2 * p];
                words[p] = record;
                idsByPosition[p] = pairs[2 * p + 1];
                positions[record] = static_cast<std::uint32_t>(p);
            }
        },
        unused);
    m_order = std::move(entries).into<std::uint32_t>();
    m_order.shrink(3 * std::size_t{count});
}

} // namespace tamvelor
