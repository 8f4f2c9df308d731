#include "tools/cat/commands.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/input_file.h"
#include "catalogue/large_buffer.h"
#include "catalogue/parallel.h"
#include "catalogue/stock_id.h"
#include "search/disc_filter.h"
#include "tools/cat/check.h"
#include "tools/cat/check_covers.h"
#include "tools/cat/json_text.h"
#include "tools/cat/terminal_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>
#include <thread>

namespace tamvelor::cat {
namespace {

// A vocabulary file named on the command line must be there: the window keeps its built-in list
// when it finds none, but a name typed by hand that leads nowhere is a mistake to report.
std::optional<ItemList> loadNamedVocabulary(const std::string& path,
                                            std::optional<ItemList> (*load)(const std::string&)) {
    requireRegularFile(path);
    try {
        return load(path);
    } catch (const VocabularyError&) {
        throw InputError("не удаётся открыть файл " + path);
    }
}

// The catalogue holds Windows-1251 bytes; a character the code page lacks can stand in no
// record, so such a text finds nothing rather than a look-alike byte.
std::optional<std::string> catalogueText(std::string_view option, const std::string& utf8, std::ostream& err) {
    if (!isValidUtf8(utf8))
        throw InputError("значение " + std::string(option) + " записано не в UTF-8");
    auto bytes = utf8ToCp1251(utf8);
    if (!bytes)
        err << "tamvelor-cat: в значении " << option << " «" << utf8
            << "» есть знак, которого нет в Windows-1251: такой текст не находит ни одного диска\n";
    return bytes;
}

// With no name given only the all-genres item is ticked, as at start-up; each name ticks the
// items whose text it is, the all-genres item only when named itself.
std::vector<bool> tickedGenres(const ItemList& genres, const std::vector<std::string>& names, std::ostream& err) {
    std::vector<bool> ticked(genres.size(), false);
    if (names.empty()) {
        if (!ticked.empty())
            ticked[0] = true;
        return ticked;
    }
    for (const std::string& name : names) {
        const auto bytes = catalogueText("--genre", name, err);
        bool any = false;
        for (std::size_t k = 0; bytes && k < genres.size(); ++k) {
            if (genres[k] == *bytes) {
                ticked[k] = true;
                any = true;
            }
        }
        if (bytes && !any)
            err << "tamvelor-cat: в списке жанров нет пункта «" << name << "»\n";
    }
    return ticked;
}

// A record the search found, with the fields its output shows.
struct Found {
    std::uint64_t key[2]; // the title's first sixteen bytes, see TitleKey
    std::uint32_t record;
    std::string_view title;   // RusName: the key of the title order
    std::string_view shown;   // the result line: RusName, or EngName when that is empty
    std::string_view stockId; // as written
};

// Tables of one entry a record, or a found record: a million of them come to megabytes, which take
// pages of their own rather than the heap's fresh small ones (see large_buffer.h).
template <typename T> using LargeVector = std::vector<T, PageAllocator<T>>;
using FoundList = LargeVector<Found>;

// A title's first sixteen bytes as two numbers that order as the bytes do (a title holds no
// NUL, so the zeros after a short one order it first, as a shorter title is): most titles are
// told apart by them without a look at their bytes.
struct TitleKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    explicit TitleKey(std::string_view title) {
        for (std::size_t i = 0; i < 8; ++i)
            high = (high << 8) | (i < title.size() ? static_cast<unsigned char>(title[i]) : 0u);
        for (std::size_t i = 8; i < 16; ++i)
            low = (low << 8) | (i < title.size() ? static_cast<unsigned char>(title[i]) : 0u);
    }
    TitleKey(const std::uint64_t (&key)[2])
        : high(key[0])
        , low(key[1]) {}
    auto operator<=>(const TitleKey&) const = default;
};

// The title order of two records: by title, equal titles by record number.
bool standsBefore(std::string_view title, std::uint32_t record, TitleKey key, std::string_view otherTitle,
                  std::uint32_t otherRecord, TitleKey otherKey) {
    if (key != otherKey)
        return key < otherKey;
    // The first sixteen bytes agree: the rest decides.
    if (title.size() > 16 || otherTitle.size() > 16) {
        const std::string_view rest = title.substr(std::min<std::size_t>(16, title.size()));
        const std::string_view otherRest = otherTitle.substr(std::min<std::size_t>(16, otherTitle.size()));
        if (titleLess(rest, otherRest))
            return true;
        if (titleLess(otherRest, rest))
            return false;
    }
    return record < otherRecord;
}

// Entries in order of title key and record, put in title order: each run of a shared key whose
// titles reach past the key is ordered by the rest of its titles, equal rests keeping their
// record order, as standsBefore orders them. The titles lie all over the file: each tied one is
// fetched some entries ahead of its turn.
template <typename Ranked> void orderSharedKeys(std::span<Ranked> order, const LargeVector<std::string_view>& titles) {
    const std::size_t size = order.size();
    const auto sameKey = [&](std::size_t i, std::size_t j) {
        return order[i].key == order[j].key;
    };
    const auto rest = [&](const Ranked& entry) {
        const std::string_view title = titles[entry.record];
        return title.substr(std::min<std::size_t>(16, title.size()));
    };
    constexpr std::size_t kAhead = 32;
    std::size_t asked = 0;
    for (std::size_t i = 0; i < size;) {
        std::size_t j = i + 1;
        while (j < size && sameKey(i, j))
            ++j;
        for (const std::size_t end = std::min(size, j + kAhead); asked < end; ++asked) {
#if defined(__GNUC__)
            const bool tied =
                (asked > 0 && sameKey(asked - 1, asked)) || (asked + 1 < size && sameKey(asked, asked + 1));
            if (tied)
                __builtin_prefetch(titles[order[asked].record].data());
#endif
        }
        if (j - i > 1 && (order[i].key.low & 0xFF) != 0)
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                             order.begin() + static_cast<std::ptrdiff_t>(j),
                             [&](const Ranked& a, const Ranked& b) { return titleLess(rest(a), rest(b)); });
        i = j;
    }
}

// The one search of the command line: every record read once against the rule, on every core,
// split once for the rule and for what the output shows. The records found come in title
// order, equal titles in file order. With `positions`, each found record's position in the
// title order of all records is counted too, from the titles the same pass kept: a record stands
// before found record k when its title is less, or equal and earlier in the file, so counting
// for every record the first found record it stands before gives each found record its place
// without ordering the rest.
FoundList searchOnce(const Catalogue& catalogue, const FilterRule& rule, LargeVector<std::uint32_t>* positions) {
    FoundList found;
    if (rule.passesNone())
        return found;
    const std::uint32_t count = catalogue.recordCount();
    LargeVector<std::string_view> titles(positions ? count : 0);
    const std::size_t partCount = count < 4096 ? 1 : std::min<std::size_t>(coreCount(), count);
    std::vector<FoundList> parts(partCount);
    std::vector<std::uint32_t> unused;
    runParts(
        partCount,
        [&](std::size_t part, std::vector<std::uint32_t>&) {
            FoundList& own = parts[part];
            std::string_view fields[Creator + 1];
            const auto first = static_cast<std::uint32_t>(count * part / partCount);
            const auto last = static_cast<std::uint32_t>(count * (part + 1) / partCount);
            for (std::uint32_t r = first; r < last; ++r) {
                splitFirstFields(catalogue.line(r), fields, Creator + 1);
                if (positions)
                    titles[r] = fields[RusName];
                if (rule.publisher().passes({fields[Vendor]}) &&
                    rule.text().passes({fields[RusName], fields[EngName], fields[LongDesc], fields[Creator]}) &&
                    rule.genre().passes({fields[Genre]})) {
                    const TitleKey key(fields[RusName]);
                    own.push_back({{key.high, key.low},
                                   r,
                                   fields[RusName],
                                   fields[RusName].empty() ? fields[EngName] : fields[RusName],
                                   fields[StockId]});
                }
            }
        },
        unused);
    for (FoundList& part : parts)
        found.insert(found.end(), part.begin(), part.end());
    // Many found: the title order of all records, sorted by their keys on every core, gives each
    // its position at once and the found their order; reading it is cheaper than a search among
    // the found for every record.
    const bool orderAll = positions && found.size() * 8 > count;
    if (!orderAll)
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return standsBefore(a.title, a.record, TitleKey(a.key), b.title, b.record, TitleKey(b.key));
        });
    if (!positions)
        return found;

    if (orderAll) {
        struct Ranked {
            TitleKey key;
            std::uint32_t record;
        };
        LargeVector<Ranked> order(count, Ranked{TitleKey(std::string_view()), 0});
        // By key and record first, which reads no title: the titles that share their key are put
        // in order afterwards, each read once instead of at every comparison.
        const auto less = [](const Ranked& a, const Ranked& b) {
            return a.key != b.key ? a.key < b.key : a.record < b.record;
        };
        const std::size_t parts = count < 4096 ? 1 : std::clamp<std::size_t>(coreCount(), 1, 8);
        std::vector<std::thread> helpers;
        const auto sortPart = [&](std::size_t part) {
            const std::size_t first = count * part / parts, last = count * (part + 1) / parts;
            for (std::size_t r = first; r < last; ++r)
                order[r] = {TitleKey(titles[r]), static_cast<std::uint32_t>(r)};
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                      order.begin() + static_cast<std::ptrdiff_t>(last), less);
        };
        for (std::size_t part = 1; part < parts; ++part)
            helpers.emplace_back(sortPart, part);
        sortPart(0);
        for (std::thread& helper : helpers)
            helper.join();
        for (std::size_t width = 1; width < parts; width *= 2)
            for (std::size_t part = 0; part + width < parts; part += 2 * width)
                std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(count * part / parts),
                                   order.begin() + static_cast<std::ptrdiff_t>(count * (part + width) / parts),
                                   order.begin() +
                                       static_cast<std::ptrdiff_t>(count * std::min(parts, part + 2 * width) / parts),
                                   less);
        orderSharedKeys(std::span<Ranked>(order.data(), order.size()), titles);
        constexpr auto kNotFound = std::numeric_limits<std::uint32_t>::max();
        LargeVector<std::uint32_t> foundAs(count, kNotFound);
        for (std::size_t k = 0; k < found.size(); ++k)
            foundAs[found[k].record] = static_cast<std::uint32_t>(k);
        FoundList ordered;
        ordered.reserve(found.size());
        positions->clear();
        positions->reserve(found.size());
        for (std::size_t p = 0; p < count; ++p) {
            if (foundAs[order[p].record] == kNotFound)
                continue;
            ordered.push_back(found[foundAs[order[p].record]]);
            positions->push_back(static_cast<std::uint32_t>(p));
        }
        return ordered;
    }

    // Few found: the keys side by side, which the search for a record's place reads, and a found
    // record's title only when the keys agree.
    std::vector<TitleKey> keys;
    keys.reserve(found.size());
    for (const Found& result : found)
        keys.emplace_back(result.key);
    const std::size_t slots = found.size() + 1;
    std::vector<std::uint32_t> counts;
    runInParts(
        count,
        [&](std::size_t first, std::size_t last, std::vector<std::uint32_t>& out) {
            std::vector<std::uint32_t> own(slots, 0);
            for (std::size_t r = first; r < last; ++r) {
                const std::string_view title = titles[r];
                const TitleKey key(title);
                std::size_t low = 0, high = found.size();
                while (low < high) {
                    const std::size_t middle = low + (high - low) / 2;
                    const bool before = key != keys[middle]
                                            ? key < keys[middle]
                                            : standsBefore(title, static_cast<std::uint32_t>(r), key,
                                                           found[middle].title, found[middle].record, keys[middle]);
                    if (before)
                        high = middle;
                    else
                        low = middle + 1;
                }
                ++own[low];
            }
            out.insert(out.end(), own.begin(), own.end());
        },
        counts);
    positions->assign(found.size(), 0);
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        for (std::size_t part = k; part < counts.size(); part += slots)
            total += counts[part];
        (*positions)[k] = total;
    }
    return found;
}

} // namespace

Catalogue loadInputCatalogue(const InputSource& source, Catalogue::Order order) {
    InputReader reader(source);
    try {
        if (reader.isRegularFile())
            return Catalogue::load(source.path, nullptr, order);
    } catch (const CatalogueError&) {
        throw InputError("не удаётся прочитать файл " + source.path);
    }
    // A stream: read to its end, then split as a file would be.
    std::string bytes;
    constexpr std::size_t kPiece = 1 << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        const std::size_t got = reader.read(bytes.data() + had, kPiece);
        bytes.resize(had + got);
        if (got == 0)
            break;
    }
    return Catalogue::fromBytes(std::move(bytes), nullptr, 0, order);
}

Catalogue loadInputCatalogue(const std::string& path) {
    std::istringstream nothing;
    return loadInputCatalogue(InputSource{path, nothing});
}

std::optional<std::size_t> parseCount(const std::string& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ItemList genreList(const std::optional<std::string>& file, std::ostream& err) {
    if (!file)
        return builtinGenres();
    if (auto items = loadNamedVocabulary(*file, loadGenreFile))
        return std::move(*items);
    err << "tamvelor-cat: в файле жанров " << *file << " нет ни одного пункта, действует встроенный список\n";
    return builtinGenres();
}

ItemList publisherList(const std::optional<std::string>& file) {
    if (!file)
        return builtinPublishers();
    if (auto items = loadNamedVocabulary(*file, loadVocabularyFile))
        return std::move(*items);
    // Gone between the look and the read.
    throw InputError("не удаётся открыть файл " + *file);
}

int runCheck(const CheckOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    // Read as it comes, never kept whole: the check needs one line at a time.
    InputReader reader(source);
    // The pictures lie beside a catalogue file; a stream has no folder, and cannot be read twice.
    if (options.covers && !reader.isRegularFile())
        throw InputError("--covers — только для файла каталога: у " + source.displayName() +
                         " нет папки covers/ рядом");
    const ItemList genres = genreList(options.genresFile, err);
    const ItemList publishers = publisherList(options.vendorsFile);
    CheckReport report = checkInput(reader, genres, publishers);
    if (reader.isRegularFile())
        checkCovers(source, options.covers, report);
    const std::size_t shown = std::min(report.findings.size(), options.maxFindings.value_or(report.findings.size()));
    std::string summary = "Записей: " + std::to_string(report.recordCount) + ". ";
    if (report.findings.empty())
        summary += "Замечаний нет.";
    else if (shown < report.findings.size())
        summary +=
            "Замечаний: " + std::to_string(report.findings.size()) + ", показаны первые " + std::to_string(shown) + ".";
    else
        summary += "Замечаний: " + std::to_string(report.findings.size()) + ".";
    for (std::size_t k = 0; k < shown && out; ++k) {
        const Finding& finding = report.findings[k];
        if (options.json) {
            nlohmann::ordered_json line;
            line["type"] = "finding";
            line["line"] = finding.line;
            if (finding.field != kNoField)
                line["field"] = fieldName(finding.field);
            if (!finding.file.empty())
                line["file"] = finding.file;
            line["kind"] = kindName(finding.kind);
            line["message"] = finding.message;
            out << line.dump() << '\n';
        } else if (!finding.file.empty()) {
            out << finding.file << ": " << finding.message << '\n';
        } else {
            out << options.catalogue << ':' << finding.line << ": " << finding.message << '\n';
        }
    }
    if (options.json) {
        nlohmann::ordered_json line;
        line["type"] = "summary";
        line["records"] = report.recordCount;
        line["findings"] = report.findings.size();
        line["shown"] = shown;
        line["message"] = summary;
        out << line.dump() << '\n';
    } else {
        out << summary << '\n';
    }
    return report.findings.empty() ? kExitOk : kExitFindings;
}

namespace {

// Text that grows by what is written into it, never cleared first: a batch of dump's records
// comes to megabytes, so its memory comes in the large buffers' pages (fresh small pages are
// costly on the machines measured, docs/performance.md).
class OutputText {
public:
    // Room for `bytes` more after what is written.
    char* room(std::size_t bytes) {
        if (m_size + bytes > m_buffer.capacity()) {
            constexpr std::size_t kFirst = std::size_t{4} << 20;
            LargeBuffer larger(std::max({2 * m_buffer.capacity(), m_size + bytes, kFirst}));
            if (m_size > 0)
                std::memcpy(larger.data(), m_buffer.data(), m_size);
            m_buffer = std::move(larger);
        }
        return m_buffer.data() + m_size;
    }
    void written(const char* end) { m_size = static_cast<std::size_t>(end - m_buffer.data()); }
    void clear() { m_size = 0; }
    const char* data() const { return m_buffer.data(); }
    std::size_t size() const { return m_size; }

private:
    LargeBuffer m_buffer;
    std::size_t m_size = 0;
};

template <typename Number> char* writeNumber(char* to, Number value) {
    return std::to_chars(to, to + 24, value).ptr;
}

char* writeText(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// The JSON line of the record at position `p`, whose line is `line`.
void appendDumpLine(OutputText& out, std::string_view line, std::uint32_t p, std::uint32_t record, std::int32_t id,
                    std::vector<std::string_view>& fields) {
    fields.clear();
    splitFields(line, fields);
    // The fields' bytes at their worst, each field's quotes, comma and the slack of its last
    // store, and the numbers and names around them.
    char* to = out.room(jsonStringBound(line.size()) + 16 * fields.size() + 128);
    to = writeText(to, "{\"position\":");
    to = writeNumber(to, p);
    to = writeText(to, ",\"record\":");
    to = writeNumber(to, record);
    to = writeText(to, ",\"id\":");
    to = writeNumber(to, id);
    to = writeText(to, ",\"fields\":[");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            *to++ = ',';
        // The program's own table gives every byte a character (0x98 one of its own).
        to = writeJsonString(to, fields[i]);
    }
    to = writeText(to, "]}\n");
    out.written(to);
}

// Asks for a record's line ahead of its turn: records come in title order, from all over the
// file, and a line is some twenty cache lines.
void prefetchLine(std::string_view line) {
#if defined(__GNUC__)
    for (std::size_t at = 0; at < line.size(); at += 64)
        __builtin_prefetch(line.data() + at);
#else
    (void)line;
#endif
}

} // namespace

namespace {

// dump's records formatted a chunk at a time on every core and written in order by the calling
// thread as each chunk is ready, which formats chunks itself while the next to write is not: no
// core waits for the slowest at the end of a batch, as when each batch was cut in one stretch a
// core. A core runs at most a few chunks ahead of the writing, whose texts are kept.
class DumpChunks {
public:
    DumpChunks(const Catalogue& records, std::ostream& out)
        : m_records(records)
        , m_ids(records.stockIdsByPosition())
        , m_out(out)
        , m_chunks((std::size_t{records.recordCount()} + kChunk - 1) / kChunk)
        , m_cores(m_chunks < 2 ? 1 : std::min<std::size_t>(coreCount(), 8))
        , m_texts(4 * m_cores)
        , m_ready(m_texts.size(), false) {}

    void run() {
        std::vector<std::thread> helpers;
        try {
            for (std::size_t k = 1; k < m_cores; ++k)
                helpers.emplace_back([this] { help(); });
        } catch (const std::system_error&) {
            // No thread to be had: the calling thread formats every chunk.
        }
        try {
            writeInOrder();
        } catch (...) {
            stop(std::current_exception());
        }
        stop(nullptr);
        for (std::thread& helper : helpers)
            helper.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    static constexpr std::uint32_t kChunk = 512;

    // Per thread: the chunk's lines and a record's fields.
    struct Scratch {
        std::vector<std::string_view> lines;
        std::vector<std::string_view> fields;
    };

    void writeInOrder() {
        Scratch scratch;
        std::unique_lock lock(m_mutex);
        while (m_written < m_chunks && !m_stopped) {
            const std::size_t slot = m_written % m_texts.size();
            if (m_ready[slot]) {
                lock.unlock();
                m_out.write(m_texts[slot].data(), static_cast<std::streamsize>(m_texts[slot].size()));
                lock.lock();
                m_ready[slot] = false;
                ++m_written;
                // A failed write ends the output: the rest could not be written either.
                m_stopped = m_stopped || !m_out;
                m_changed.notify_all();
            } else if (std::optional<std::size_t> chunk = takeChunk()) {
                lock.unlock();
                format(*chunk, scratch);
                lock.lock();
            } else {
                m_changed.wait(lock);
            }
        }
    }

    void help() {
        try {
            Scratch scratch;
            std::unique_lock lock(m_mutex);
            while (!m_stopped && m_next < m_chunks) {
                if (std::optional<std::size_t> chunk = takeChunk()) {
                    lock.unlock();
                    format(*chunk, scratch);
                    lock.lock();
                } else {
                    m_changed.wait(lock);
                }
            }
        } catch (...) {
            stop(std::current_exception());
        }
    }

    // The next chunk, when its slot's text was written out; the mutex is held.
    std::optional<std::size_t> takeChunk() {
        if (m_next == m_chunks || m_next >= m_written + m_texts.size())
            return std::nullopt;
        return m_next++;
    }

    void format(std::size_t chunk, Scratch& scratch) {
        OutputText& text = m_texts[chunk % m_texts.size()];
        text.clear();
        const auto first = static_cast<std::uint32_t>(chunk * kChunk);
        const std::uint32_t last = std::min(m_records.recordCount(), first + kChunk);
        // The chunk's lines are looked up first, each independent of the last, and each line is
        // fetched a few records ahead of its turn: records come in title order from all over the
        // file, and fetching them one by one left the cores waiting on memory.
        scratch.lines.resize(last - first);
        for (std::uint32_t p = first; p < last; ++p)
            scratch.lines[p - first] = m_records.line(m_records.recordAt(p));
        constexpr std::uint32_t kAhead = 6;
        for (std::uint32_t p = first; p < last; ++p) {
            if (p + kAhead < last)
                prefetchLine(scratch.lines[p + kAhead - first]);
            appendDumpLine(text, scratch.lines[p - first], p, m_records.recordAt(p), m_ids[p], scratch.fields);
        }
        const std::lock_guard lock(m_mutex);
        m_ready[chunk % m_texts.size()] = true;
        m_changed.notify_all();
    }

    void stop(std::exception_ptr error) {
        const std::lock_guard lock(m_mutex);
        if (error && !m_error)
            m_error = std::move(error);
        m_stopped = true;
        m_changed.notify_all();
    }

    const Catalogue& m_records;
    const std::span<const std::int32_t> m_ids;
    std::ostream& m_out;
    const std::size_t m_chunks;
    const std::size_t m_cores;
    std::vector<OutputText> m_texts; // chunk k's in slot k % size
    std::mutex m_mutex;              // guards what follows
    std::condition_variable m_changed;
    std::vector<bool> m_ready;
    std::size_t m_next = 0;    // the next chunk to format
    std::size_t m_written = 0; // chunks written out
    bool m_stopped = false;
    std::exception_ptr m_error;
};

} // namespace

int runDump(const InputSource& source, std::ostream& out) {
    // Every record once in title order, none searched: no search buffers.
    const Catalogue records = loadInputCatalogue(source, Catalogue::Order::TitleOnly);
    // Written by hand rather than through the JSON library: a million records are a gigabyte of
    // text.
    DumpChunks(records, out).run();
    return kExitOk;
}

int runSearch(const SearchOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    // One search, so no search buffers and no title order of all records: each record is read
    // once against the rule, and only the records found are put in title order.
    const Catalogue catalogue = loadInputCatalogue(source, Catalogue::Order::FileOnly);
    const ItemList genres = genreList(options.genresFile, err);

    FilterQuery query;
    query.text = catalogueText("--text", options.text, err);
    query.publisher = catalogueText("--publisher", options.publisher, err);
    query.genreTicked = tickedGenres(genres, options.genres, err);
    query.startupPreset = options.preset;

    const FilterRule rule(query, makeGenreKeys(genres));
    LargeVector<std::uint32_t> positions;
    const FoundList results = searchOnce(catalogue, rule, options.json ? &positions : nullptr);
    // Written in large pieces: a search may find a million discs.
    constexpr std::size_t kFlushAt = 1 << 20;
    std::string buffer;
    for (std::size_t k = 0; k < results.size() && out; ++k) {
        const Found& result = results[k];
        if (options.json) {
            // As the JSON library would write it; JSON escapes control characters itself.
            buffer += "{\"type\":\"result\",\"line\":";
            appendJsonString(buffer, result.shown);
            buffer += ",\"stock_id\":";
            appendJsonString(buffer, result.stockId);
            buffer += ",\"position\":";
            buffer += std::to_string(positions[k]);
            buffer += "}\n";
        } else {
            buffer += terminalText(result.shown);
            buffer += '\n';
        }
        if (buffer.size() >= kFlushAt) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    if (out)
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (options.json) {
        nlohmann::ordered_json summary;
        summary["type"] = "summary";
        summary["count"] = results.size();
        out << summary.dump() << '\n';
    } else {
        out << "Найдено дисков: " << results.size() << '\n';
    }
    return results.empty() ? kExitNothingFound : kExitOk;
}

} // namespace tamvelor::cat
