#include "tools/cat/csv_parts.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tamvelor::cat {
namespace {

constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();

// Thrown to stop reading a part whose last row runs far into the next: its start was no row's
// start, and read on, it could take the rest of the source for one quoted cell.
struct PartRunsOn {};

// Just after the first line feed in [from, to), or `to` when there is none.
std::uint64_t guessRowStart(const CsvPartsSource& source, std::uint64_t from, std::uint64_t to) {
    std::array<char, 4096> window;
    for (std::uint64_t at = from; at < to;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(window.size(), to - at));
        const std::size_t got = source.readAt(window.data(), wanted, at);
        if (got == 0)
            break;
        if (const void* lf = std::memchr(window.data(), '\n', got))
            return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - window.data()) + 1;
        at += got;
    }
    return to;
}

// A text of the source from `from` on, read in pieces as the reading goes, up to `giveUpAt`.
// Small parts are read in small pieces: every part gets a buffer of its own.
CsvText textFrom(const CsvPartsSource& source, const CsvPartsPlan& plan, std::uint64_t from,
                 std::uint64_t giveUpAt = kToTheEnd) {
    return CsvText(
        [&source, at = from, giveUpAt](char* to, std::size_t capacity) mutable {
            if (at > giveUpAt)
                throw PartRunsOn{};
            const std::size_t got = source.readAt(to, capacity, at);
            at += got;
            return got;
        },
        [](std::size_t) { return true; }, std::clamp<std::size_t>(plan.partBytes, 16, CsvText::kPieceBytes));
}

struct Part {
    std::unique_ptr<PartSink> sink;
    std::uint64_t index = 0;
    std::uint64_t start = 0; // the guessed row start
    std::uint64_t stop = 0;  // the next part's guessed start
    CsvPart read;
    bool usable = false; // read to its end without an error or a refused row
    bool ready = false;
};

class PartReading {
public:
    PartReading(const CsvPartsSource& source, const CsvPartsPlan& plan,
                const std::function<std::unique_ptr<PartSink>()>& makeSink)
        : m_source(source)
        , m_plan(plan)
        , m_count(std::max<std::uint64_t>(1, (source.size - std::min(source.size, plan.from) + plan.partBytes - 1) /
                                                 plan.partBytes))
        , m_parts(static_cast<std::size_t>(2 * plan.threads + 2)) {
        for (Part& part : m_parts)
            part.sink = makeSink();
        for (int t = 0; t < plan.threads; ++t) {
            try {
                m_threads.emplace_back([this] { readParts(); });
            } catch (const std::system_error&) {
                break; // the threads there are, or none: next() then reads each part itself
            }
        }
    }
    // Stops the threads, also when the reading in order failed.
    ~PartReading() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    PartReading(const PartReading&) = delete;
    PartReading& operator=(const PartReading&) = delete;

    std::uint64_t count() const { return m_count; }

    // Part `index`, read on its own, once it is; the parts are asked for in order.
    Part& next(std::uint64_t index) {
        Part& part = m_parts[index % m_parts.size()];
        if (m_threads.empty()) {
            readApart(index, part);
            return part;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return part.ready; });
        return part;
    }
    // Part `index` is done with: its room goes to a later part.
    void release(std::uint64_t index) {
        {
            std::lock_guard lock(m_mutex);
            m_parts[index % m_parts.size()].ready = false;
            m_released = index + 1;
        }
        m_changed.notify_all();
    }

private:
    std::uint64_t guessedStart(std::uint64_t index) const {
        if (index == 0)
            return m_plan.from;
        if (index >= m_count)
            return kToTheEnd;
        const std::uint64_t cut = m_plan.from + index * m_plan.partBytes;
        return guessRowStart(m_source, cut, std::min(cut + m_plan.partBytes, m_source.size));
    }

    void readApart(std::uint64_t index, Part& part) {
        part.index = index;
        part.usable = false;
        part.sink->clear();
        try {
            part.start = guessedStart(index);
            part.stop = guessedStart(index + 1);
            // A last row may run a part's length past the next part's start before this part
            // is given up (for the reading in order, which takes any length).
            const std::uint64_t giveUpAt =
                part.stop == kToTheEnd ? kToTheEnd : part.stop + std::max<std::uint64_t>(m_plan.partBytes, 1);
            CsvText text = textFrom(m_source, m_plan, part.start, giveUpAt);
            part.read = readCsvPart(text, part.start, part.stop, m_plan.delimiter, 0, m_plan.sourceName, *part.sink);
            part.usable = true;
        } catch (...) {
            // Read again in order, which tells what is wrong, if anything is.
        }
    }

    void readParts() {
        for (;;) {
            std::uint64_t index = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return m_stopping || m_claimed >= m_count || m_claimed < m_released + m_parts.size();
                });
                if (m_stopping || m_claimed >= m_count)
                    return;
                index = m_claimed++;
            }
            Part& part = m_parts[index % m_parts.size()];
            readApart(index, part);
            {
                std::lock_guard lock(m_mutex);
                part.ready = true;
            }
            m_changed.notify_all();
        }
    }

    const CsvPartsSource& m_source;
    const CsvPartsPlan& m_plan;
    const std::uint64_t m_count;
    std::vector<Part> m_parts; // part i in m_parts[i % size]
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_claimed = 0;  // parts a thread has started on
    std::uint64_t m_released = 0; // parts done with
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace

void readCsvParts(const CsvPartsSource& source, const CsvPartsPlan& plan,
                  const std::function<std::unique_ptr<PartSink>()>& makeSink,
                  const std::function<void(PartSink&)>& take, RowSink& inOrder) {
    PartReading parts(source, plan, makeSink);
    std::uint64_t at = plan.from; // where the rows read in order have come to
    std::uint64_t row = plan.firstRow;
    for (std::uint64_t index = 0; index < parts.count(); ++index) {
        Part& part = parts.next(index);
        if (part.usable && part.start == at) {
            take(*part.sink);
            at = part.read.end;
            row += part.read.rows;
        } else if (at < part.stop) {
            CsvText text = textFrom(source, plan, at);
            const CsvPart read = readCsvPart(text, at, part.stop, plan.delimiter, row, plan.sourceName, inOrder);
            at = read.end;
            row += read.rows;
        }
        parts.release(index);
    }
}

} // namespace tamvelor::cat
