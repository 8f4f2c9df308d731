#pragma once

// XLSX and ODS: the cells of one sheet, read from the ZIP with libzip and the XML with pugixml.

#include "tools/cat/sheet_rows.h"

#include <optional>
#include <string>

namespace tamvelor::cat {

struct SpreadsheetOptions {
    std::string sourceName;
    std::optional<std::string> sheet; // the first sheet without it
};

// What a spreadsheet may unpack: a sheet of the largest catalogue is far below it, a ZIP bomb
// far above.
inline constexpr std::uint64_t kMaxUnpackedBytes = 256ull << 20;

// Hands the sheet's rows to `sink`, numbered as the spreadsheet numbers them; rows without
// cells are left out. Numbers are written as the shortest decimal that reads back to the value,
// with a decimal comma; dates as ДД.ММ.ГГГГ. Throws TableError for a ZIP that is no
// spreadsheet, a spreadsheet without sheets, a sheet that is not there, damaged XML, and
// more unpacked text than kMaxUnpackedBytes.
void readSpreadsheet(std::string bytes, const SpreadsheetOptions& options, RowSink& sink);

} // namespace tamvelor::cat
