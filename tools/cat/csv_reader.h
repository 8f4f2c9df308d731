#pragma once

// CSV and TSV as spreadsheets write them: cells in double quotes where they hold the delimiter,
// a quote or a line break, a quote inside doubled; rows ending in CR LF, LF or CR.

#include "tools/cat/sheet_rows.h"

#include <optional>
#include <string>

namespace tamvelor::cat {

struct CsvOptions {
    std::string sourceName;              // as messages name the source
    std::optional<std::string> encoding; // --encoding: utf-8, utf-16, utf-16le, utf-16be, cp1251
    std::optional<char> delimiter;       // --delimiter: ';', ',' or a tab
};

// What the reader found, for the summary.
struct CsvFormat {
    std::string encoding; // as --encoding names it
    char delimiter = ';';
    CellText cells = CellText::Utf8;
};

// The text of --encoding as the reader knows it, or nothing for a name it does not know.
std::optional<std::string> encodingName(std::string_view typed);

// Reads the whole source's bytes and hands its rows to `sink`; rows without a single byte (an
// empty line) are left out, though they count in the row numbers, as a spreadsheet shows them.
// Throws TableError for a quote that never closes, an overlong cell or text that is not in the
// encoding named.
CsvFormat readCsv(std::string bytes, const CsvOptions& options, RowSink& sink);

} // namespace tamvelor::cat
