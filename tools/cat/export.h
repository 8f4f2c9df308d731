#pragma once

// tamvelor-cat export: the catalogue as a table a spreadsheet opens, a header row of the
// fields' Russian names and a row a record, in file order.

#include "tools/cat/input.h"

#include <optional>
#include <ostream>
#include <string>

namespace tamvelor::cat {

struct ExportOptions {
    std::string catalogue;
    std::optional<std::string> output; // without it, the standard output
    std::string format = "csv";        // "csv" or "xlsx"
};

// 0 when written, 2 when the catalogue cannot be read or OUT cannot be written. Notes on
// records that cannot be shown as they are, and a summary, go to `err`.
int runExport(const ExportOptions& options, const InputSource& source, std::ostream& out, std::ostream& err);

// Whether this build writes XLSX.
bool writesXlsx();

// The CSV export of catalogue bytes, as runExport writes it; `err` gets the notes.
std::string exportCsv(std::string_view catalogueName, std::string bytes, std::ostream& err);

} // namespace tamvelor::cat
