#include "tools/cat/csv_reader.h"

#include "catalogue/cp1251.h"
#include "tools/cat/text_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace tamvelor::cat {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// UTF-16 as Excel's "Unicode text" writes it, turned into UTF-8 so that one parser reads all.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string& sourceName) {
    if (bytes.size() % 2 != 0)
        throw TableError(sourceName + ": в тексте UTF-16 нечётное число байт: последний байт обрезан");
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000)
            throw TableError(sourceName + ": в тексте UTF-16 на байте " + std::to_string(i) +
                             " половина суррогатной пары без второй половины");
        appendUtf8(out, unit);
    }
    return out;
}

// Picks the delimiter among ';', tab and ',' from the first rows: the one that splits every row
// into the same number of cells wins, and the commoner one among several such. The text comes in
// as it is read, each time the same text longer; the count goes on where it stopped, so that first
// rows read in many small pieces are not counted again for every piece.
class DelimiterSniffer {
public:
    // Nothing while fewer rows than it looks at are read and `complete` says more is to come.
    std::optional<char> sniff(std::string_view text, bool complete) {
        countRows(text, complete);
        if (m_rows < kRows && !complete)
            return std::nullopt;
        std::array<std::vector<std::size_t>, 3> counts = m_counts;
        // The last row, unless the text ended with its line break.
        if (m_rows < kRows && m_rowHasText)
            for (std::size_t k = 0; k < 3; ++k)
                counts[k].push_back(m_current[k]);
        return choose(counts);
    }

private:
    static constexpr std::array<char, 3> kCandidates = {';', '\t', ','};
    static constexpr int kRows = 20;

    void countRows(std::string_view text, bool complete) {
        std::size_t i = m_next;
        for (; i < text.size() && m_rows < kRows; ++i) {
            const char c = text[i];
            if (c == '"') {
                m_quoted = !m_quoted;
                m_rowHasText = true;
            } else if (!m_quoted && (c == '\n' || c == '\r')) {
                if (c == '\r' && i + 1 == text.size() && !complete)
                    break; // its LF may be still to come
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                // An empty line is no row: it says nothing about the delimiter.
                if (m_rowHasText) {
                    for (std::size_t k = 0; k < 3; ++k)
                        m_counts[k].push_back(m_current[k]);
                    ++m_rows;
                }
                m_current = {};
                m_rowHasText = false;
            } else {
                m_rowHasText = true;
                if (!m_quoted)
                    for (std::size_t k = 0; k < 3; ++k)
                        if (c == kCandidates[k])
                            ++m_current[k];
            }
        }
        m_next = i;
    }

    static char choose(const std::array<std::vector<std::size_t>, 3>& counts) {
        int best = -1;
        bool bestSteady = false;
        std::size_t bestTotal = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t total = 0;
            for (std::size_t n : counts[k])
                total += n;
            if (total == 0)
                continue;
            const bool steady =
                std::all_of(counts[k].begin(), counts[k].end(), [&](std::size_t n) { return n == counts[k].front(); });
            if (best < 0 || (steady && !bestSteady) || (steady == bestSteady && total > bestTotal)) {
                best = static_cast<int>(k);
                bestSteady = steady;
                bestTotal = total;
            }
        }
        return best < 0 ? ';' : kCandidates[static_cast<std::size_t>(best)];
    }

    std::array<std::vector<std::size_t>, 3> m_counts;
    std::array<std::size_t, 3> m_current{};
    bool m_quoted = false;
    bool m_rowHasText = false;
    int m_rows = 0;
    std::size_t m_next = 0; // the first byte not counted yet
};

std::string position(const std::string& source, std::uint64_t row, std::size_t column) {
    return source + ":" + std::to_string(row) + ":" + std::to_string(column);
}

// Reads rows from a row's start on, hands those with text to a sink and counts every row, an
// empty line too.
class RowReader {
public:
    RowReader(const std::string& sourceName, char delimiter, std::uint64_t firstRow)
        : m_source(sourceName)
        , m_delimiter(delimiter)
        , m_row(firstRow) {}

    // Reads from `pos` of what `input` holds on: to the text's end, to the first row starting at
    // `stopAt` or later, or until `handOver(next, row)`, asked after each row handed on with the
    // offset of the row after it and that row's number, says to stop. Offsets count from the
    // text's start. Gives the offset where the reading stopped.
    template <class HandOver>
    std::uint64_t read(CsvText& input, std::size_t pos, RowSink& sink, HandOver handOver,
                       std::uint64_t stopAt = UINT64_MAX) {
        for (;;) {
            if (pos >= input.size()) {
                if (!input.more(input.size()))
                    break;
                pos = 0;
                continue;
            }
            if (input.offset() + pos >= stopAt)
                break;
            const std::size_t rowStart = pos;
            if (!readRow(input.data(), input.size(), input.atEnd(), pos)) {
                input.more(rowStart);
                pos = 0;
                continue;
            }
            ++m_row;
            m_cells.resize(m_used);
            if (!m_anyText)
                continue;
            sink.row(m_row - 1, m_cells);
            if (handOver(input.offset() + pos, m_row))
                break;
        }
        return input.offset() + pos;
    }

    // The number the next row would get.
    std::uint64_t nextRow() const { return m_row; }

private:
    TableError tooLong(std::size_t column) const {
        return TableError(position(m_source, m_row, column) + ": ячейка длиннее " +
                          std::to_string(kMaxCellBytes / (1024 * 1024)) +
                          " МБ — так много текста не бывает в поле каталога (может быть, кавычка не закрыта?)");
    }

    // One row's cells from `pos`, which it moves past them; false when the row runs past what is
    // read and more is to come (the row is then read again from its start once more is read).
    bool readRow(const char* data, std::size_t size, bool atEnd, std::size_t& pos) {
        const char delimiter = m_delimiter;
        // Whether `at` is the end of what is read, with more to come.
        const auto starved = [&](std::size_t at) {
            return at >= size && !atEnd;
        };
        m_anyText = false;
        // The cells' strings stay from row to row, and with them their memory.
        m_used = 0;
        for (;;) {
            const std::size_t column = m_used + 1;
            if (m_used == m_cells.size())
                m_cells.emplace_back();
            std::string& cell = m_cells[m_used++];
            cell.clear();
            if (starved(pos))
                return false;
            if (pos < size && data[pos] == '"') {
                m_anyText = true;
                ++pos;
                for (;;) {
                    const void* found = pos < size ? std::memchr(data + pos, '"', size - pos) : nullptr;
                    if (!found && !atEnd)
                        return false;
                    if (!found)
                        throw TableError(position(m_source, m_row, column) +
                                         ": кавычка, открытая в начале ячейки, не закрыта до конца файла");
                    const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
                    cell.append(data + pos, quote - pos);
                    pos = quote + 1;
                    if (starved(pos))
                        return false;
                    if (pos < size && data[pos] == '"') {
                        cell += '"';
                        ++pos;
                        continue;
                    }
                    break;
                }
                // Text after the closing quote belongs to the cell, as spreadsheets read it.
                const std::size_t start = pos;
                pos = findAnyOf(data, pos, size, delimiter, '\r', '\n');
                if (starved(pos))
                    return false;
                cell.append(data + start, pos - start);
                if (cell.size() > kMaxCellBytes)
                    throw tooLong(column);
            } else {
                const std::size_t start = pos;
                pos = findAnyOf(data, pos, size, delimiter, '\r', '\n');
                if (pos - start > kMaxCellBytes)
                    throw tooLong(column);
                if (starved(pos))
                    return false;
                cell.assign(data + start, pos - start);
                m_anyText = m_anyText || pos > start;
            }
            if (pos < size && data[pos] == delimiter) {
                m_anyText = true;
                ++pos;
                continue;
            }
            break;
        }
        // A CR at the end of what is read may have its LF still to come.
        if (pos < size && data[pos] == '\r' && starved(pos + 1))
            return false;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (pos < size && data[pos] == '\n')
            ++pos;
        return true;
    }

    const std::string& m_source;
    char m_delimiter;
    std::uint64_t m_row;
    std::size_t m_used = 0; // cells of the row being read
    bool m_anyText = false;
    std::vector<std::string> m_cells;
};

} // namespace

std::optional<std::string> encodingName(std::string_view typed) {
    const std::string name = lowerAscii(typed);
    if (name == "utf-8" || name == "utf8")
        return "utf-8";
    if (name == "utf-16" || name == "utf-16le" || name == "utf16" || name == "utf16le")
        return "utf-16le";
    if (name == "utf-16be" || name == "utf16be")
        return "utf-16be";
    if (name == "cp1251" || name == "windows-1251" || name == "1251")
        return "cp1251";
    return std::nullopt;
}

CsvText::CsvText(std::string_view whole)
    : m_data(whole.data())
    , m_size(whole.size())
    , m_atEnd(true) {}

CsvText::CsvText(std::function<std::size_t(char*, std::size_t)> read, std::function<bool(std::size_t from)> wholeIsUtf8,
                 std::size_t pieceBytes)
    : m_read(std::move(read))
    , m_wholeIsUtf8(std::move(wholeIsUtf8))
    , m_capacity(std::max<std::size_t>(pieceBytes, 1))
    , m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity))
    , m_data(m_buffer.get()) {
    more(0);
}

bool CsvText::more(std::size_t keepFrom) {
    if (m_atEnd)
        return false;
    std::memmove(m_buffer.get(), m_buffer.get() + keepFrom, m_size - keepFrom);
    m_size -= keepFrom;
    m_givenUp += keepFrom;
    if (m_size == m_capacity) { // one row longer than the buffer
        auto larger = std::make_unique_for_overwrite<char[]>(m_capacity * 2);
        std::memcpy(larger.get(), m_buffer.get(), m_size);
        m_buffer = std::move(larger);
        m_data = m_buffer.get();
        m_capacity *= 2;
    }
    const std::size_t got = m_read(m_buffer.get() + m_size, m_capacity - m_size);
    m_size += got;
    m_atEnd = got == 0;
    return got != 0;
}

void CsvText::readAll() {
    while (more(0)) {
    }
}

bool CsvText::isUtf8From(std::size_t from) const {
    return m_read ? m_wholeIsUtf8(from) : isValidUtf8(std::string_view(m_data, m_size).substr(from));
}

CsvFormat readCsv(std::string_view bytes, const CsvOptions& options, RowSink& sink) {
    CsvText text(bytes);
    return readCsv(text, options, sink);
}

CsvFormat readCsv(CsvText& source, const CsvOptions& options, RowSink& sink) {
    CsvFormat format;
    // Enough of the start for the marks and a line "sep=;".
    while (source.size() < 16 && source.more(0)) {
    }
    std::string_view text(source.data(), source.size());
    std::size_t skip = 0; // bytes of a mark, or of the line "sep=;"
    const auto startsWith = [&](std::string_view mark) {
        return text.substr(0, mark.size()) == mark;
    };
    std::string encoding;
    if (options.encoding) {
        encoding = *options.encoding;
        // A byte-order mark of the encoding named is no text.
        if ((encoding == "utf-8" && startsWith("\xEF\xBB\xBF")))
            skip = 3;
        else if ((encoding == "utf-16le" && startsWith("\xFF\xFE")) ||
                 (encoding == "utf-16be" && startsWith("\xFE\xFF")))
            skip = 2;
    } else if (startsWith("\xEF\xBB\xBF")) {
        encoding = "utf-8";
        skip = 3;
    } else if (startsWith("\xFF\xFE")) {
        encoding = "utf-16le";
        skip = 2;
    } else if (startsWith("\xFE\xFF")) {
        encoding = "utf-16be";
        skip = 2;
    } else if (text.size() >= 2 && text[0] != '\0' && text[1] == '\0') {
        encoding = "utf-16le"; // no mark, but a NUL after every Latin letter
    } else if (text.size() >= 2 && text[0] == '\0' && text[1] != '\0') {
        encoding = "utf-16be";
    } else {
        encoding = source.isUtf8From(0) ? "utf-8" : "cp1251";
    }
    format.encoding = encoding;
    std::string converted;
    std::optional<CsvText> convertedText;
    CsvText* input = &source;
    if (encoding == "utf-16le" || encoding == "utf-16be") {
        source.readAll();
        converted = utf16ToUtf8(std::string_view(source.data(), source.size()).substr(skip), encoding == "utf-16be",
                                options.sourceName);
        input = &convertedText.emplace(converted);
        skip = 0;
    } else if (encoding == "utf-8" && options.encoding && !source.isUtf8From(skip)) {
        throw TableError(options.sourceName + ": файл не в UTF-8, хотя так сказано в --encoding; без --encoding "
                                              "кодировка определяется сама");
    }
    format.cells = encoding == "cp1251" ? CellText::Cp1251 : CellText::Utf8;
    sink.cellText(format.cells);
    // Excel reads and writes a first line "sep=;" that names the delimiter.
    std::optional<char> named;
    text = std::string_view(input->data(), input->size()).substr(skip);
    if (text.size() >= 5 && text.substr(0, 4) == "sep=" && (text.size() == 5 || text[5] == '\r' || text[5] == '\n')) {
        named = text[4];
        skip += 5;
        if (skip < input->size() && input->data()[skip] == '\r')
            ++skip;
        if (skip < input->size() && input->data()[skip] == '\n')
            ++skip;
    }
    if (options.delimiter) {
        format.delimiter = *options.delimiter;
    } else if (named) {
        format.delimiter = *named;
    } else {
        // The first rows, read further while they run past what is read.
        DelimiterSniffer sniffer;
        for (;;) {
            const auto sniffed =
                sniffer.sniff(std::string_view(input->data(), input->size()).substr(skip), input->atEnd());
            if (sniffed) {
                format.delimiter = *sniffed;
                break;
            }
            input->more(0);
        }
    }
    RowReader rows(options.sourceName, format.delimiter, 1);
    // Only rows read from the source's own bytes have offsets in it to hand over at.
    const bool mayHandOver = options.handOver && input == &source;
    rows.read(*input, skip, sink, [&](std::uint64_t next, std::uint64_t row) {
        if (!mayHandOver || !options.handOver(next, row))
            return false;
        format.handedOverAt = next;
        format.nextRow = row;
        return true;
    });
    return format;
}

CsvPart readCsvPart(CsvText& text, std::uint64_t from, std::uint64_t stopAt, char delimiter, std::uint64_t firstRow,
                    const std::string& sourceName, RowSink& sink) {
    RowReader rows(sourceName, delimiter, firstRow);
    const auto readOn = [](std::uint64_t, std::uint64_t) {
        return false;
    };
    const std::uint64_t end = from + rows.read(text, 0, sink, readOn, stopAt - std::min(stopAt, from));
    return {end, rows.nextRow() - firstRow};
}

} // namespace tamvelor::cat
