#pragma once

// CSV and TSV as spreadsheets write them: cells in double quotes where they hold the delimiter,
// a quote or a line break, a quote inside doubled; rows ending in CR LF, LF or CR.

#include "tools/cat/sheet_rows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tamvelor::cat {

struct CsvOptions {
    std::string sourceName;              // as messages name the source
    std::optional<std::string> encoding; // --encoding: utf-8, utf-16, utf-16le, utf-16be, cp1251
    std::optional<char> delimiter;       // --delimiter: ';', ',' or a tab
    // Asked after each row with text that was read from the source's own bytes (not from UTF-16
    // turned into UTF-8), with the offset of the row after it in the source and that row's
    // number: true ends the reading there, for the rest to be read by readCsvPart.
    std::function<bool(std::uint64_t next, std::uint64_t row)> handOver;
};

// What the reader found, for the summary.
struct CsvFormat {
    std::string encoding; // as --encoding names it
    char delimiter = ';';
    CellText cells = CellText::Utf8;
    // Where the reading stopped when handOver said so, and the number of the row starting there.
    std::optional<std::uint64_t> handedOverAt;
    std::uint64_t nextRow = 0;
};

// The text of --encoding as the reader knows it, or nothing for a name it does not know.
std::optional<std::string> encodingName(std::string_view typed);

// The text a CSV is read from: all of it in memory, or a file read in pieces as the reading
// goes, so that a file of gigabytes never needs memory of its size.
class CsvText {
public:
    static constexpr std::size_t kPieceBytes = 256u << 10;

    // All of the text, kept by the caller.
    explicit CsvText(std::string_view whole);
    // A file read by `read` (which fills up to so many bytes and gives their count, 0 at the
    // end) in pieces of `pieceBytes` at least; `wholeIsUtf8(from)` tells whether the file's bytes
    // from `from` on are all UTF-8 (read apart, for the encoding's detection).
    CsvText(std::function<std::size_t(char*, std::size_t)> read, std::function<bool(std::size_t from)> wholeIsUtf8,
            std::size_t pieceBytes = kPieceBytes);
    CsvText(const CsvText&) = delete;
    CsvText& operator=(const CsvText&) = delete;

    // The bytes read and kept, from the text's start or from the last `keepFrom` on.
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // How many bytes of the text were given up before data().
    std::uint64_t offset() const { return m_givenUp; }
    // Whether the text's end is among them.
    bool atEnd() const { return m_atEnd; }
    // Gives up the bytes before `keepFrom` and reads more; false when nothing more came.
    bool more(std::size_t keepFrom);
    // Reads to the end, keeping all (before any byte is given up).
    void readAll();
    // Whether the text is UTF-8 from byte `from` (of the text's start) to its end.
    bool isUtf8From(std::size_t from) const;

private:
    std::function<std::size_t(char*, std::size_t)> m_read;
    std::function<bool(std::size_t)> m_wholeIsUtf8;
    std::size_t m_capacity = 0;
    std::unique_ptr<char[]> m_buffer;
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    std::uint64_t m_givenUp = 0;
    bool m_atEnd = false;
};

CsvFormat readCsv(CsvText& text, const CsvOptions& options, RowSink& sink);

// Reads the whole source's bytes (kept by the caller) and hands its rows to `sink`; rows without a single byte (an
// empty line) are left out, though they count in the row numbers, as a spreadsheet shows them.
// Throws TableError for a quote that never closes, an overlong cell or text that is not in the
// encoding named.
CsvFormat readCsv(std::string_view bytes, const CsvOptions& options, RowSink& sink);

// The rows of a part of a CSV read on their own.
struct CsvPart {
    std::uint64_t end = 0;  // the source's offset where the reading stopped
    std::uint64_t rows = 0; // rows read, empty lines too
};

// Reads the rows of a CSV's source from offset `from`, where `text` starts and a row is taken to
// start, numbered from `firstRow`, up to the first row that starts at `stopAt` or later, or to
// the text's end. Throws TableError as readCsv does.
CsvPart readCsvPart(CsvText& text, std::uint64_t from, std::uint64_t stopAt, char delimiter, std::uint64_t firstRow,
                    const std::string& sourceName, RowSink& sink);

} // namespace tamvelor::cat
