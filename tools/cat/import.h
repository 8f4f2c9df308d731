#pragma once

// tamvelor-cat import: a shop's table (CSV, TSV, XLSX, ODS) to a catalogue, one record a row.

#include "tools/cat/input.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace tamvelor::cat {

struct ImportOptions {
    std::string source;
    std::optional<std::string> output;    // without it, the standard output
    std::optional<std::string> encoding;  // CSV: overrides the detected one
    std::optional<std::string> delimiter; // CSV: ';', ',' or "tab"; overrides the sniffed one
    std::optional<std::string> sheet;     // XLSX, ODS: the sheet's name; the first without it
    bool replace = false;                 // characters Windows-1251 lacks become their closest form
    bool lfOnly = false;                  // lines end in LF instead of CR LF
    // How a large CSV is read once its header is: in parts of so many bytes, on so many threads
    // beside the one that takes the parts in order (-1: one for each core, two to four). Not
    // options of the command: tests and fuzzing make the parts small.
    std::size_t partBytes = std::size_t{4} << 20;
    int partThreads = -1;
};

// 0 when the catalogue was written; 1 when cells hold characters Windows-1251 lacks (nothing is
// written then); 2 when the source cannot be read as a table or OUT cannot be written. Mends
// and the summary go to `err`.
int runImport(const ImportOptions& options, const InputSource& source, std::ostream& out, std::ostream& err);

// Whether this build reads XLSX and ODS (it always reads CSV).
bool readsSpreadsheets();

} // namespace tamvelor::cat
