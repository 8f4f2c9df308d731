// Any bytes as the table import reads (CSV in any encoding, or a ZIP taken for XLSX or ODS),
// with the options a byte picks: the import ends in 0, 1 or 2 or in its own error, writes a
// catalogue only on 0, and every line it writes has thirteen fields, no NUL and no CR but at
// its end. The CSV reader, fed the bytes in pieces of a few bytes as it reads a file, hands on
// the same rows as from the whole text (or fails the same way); a table read past its header in
// parts of a few bytes gives the very import that one reading gives.

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "tools/cat/csv_reader.h"
#include "tools/cat/import.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "import: %s\n", what);
        std::abort();
    }
}

// The rows a reader hands on, and how it ended, as text.
struct Rows : tamvelor::cat::RowSink {
    std::string seen;
    void row(std::uint64_t number, std::vector<std::string>& cells) override {
        seen += std::to_string(number) + ":";
        for (const std::string& cell : cells)
            seen += std::to_string(cell.size()) + "[" + cell + "]";
        seen += "\n";
    }
};

std::string readRows(std::string_view text, const tamvelor::cat::CsvOptions& options, std::size_t piece) {
    Rows rows;
    std::size_t at = 0;
    const auto read = [&](char* to, std::size_t capacity) {
        const std::size_t size = std::min({capacity, text.size() - at, piece});
        std::memcpy(to, text.data() + at, size);
        at += size;
        return size;
    };
    try {
        tamvelor::cat::CsvFormat format;
        if (piece == 0) {
            format = tamvelor::cat::readCsv(text, options, rows);
        } else {
            tamvelor::cat::CsvText source(
                read, [&](std::size_t from) { return tamvelor::isValidUtf8(text.substr(from)); }, piece);
            format = tamvelor::cat::readCsv(source, options, rows);
        }
        rows.seen += format.encoding + format.delimiter;
    } catch (const tamvelor::cat::TableError& error) {
        rows.seen += error.what();
    }
    return rows.seen;
}

// An import's exit status (2 for an error), standard output, and standard error or the error.
struct ImportResult {
    int status = 2;
    std::string out;
    std::string err;
};

ImportResult importOf(const tamvelor::cat::ImportOptions& options, const std::string& bytes) {
    std::istringstream in(bytes);
    std::ostringstream out;
    std::ostringstream err;
    ImportResult result;
    try {
        result.status = tamvelor::cat::runImport(options, tamvelor::cat::InputSource{"-", in}, out, err);
        result.err = err.str();
    } catch (const tamvelor::cat::InputError& error) {
        result.err = err.str() + error.what();
    }
    result.out = out.str();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    tamvelor::cat::ImportOptions options;
    options.source = "-";
    options.replace = (choice & 1) != 0;
    options.lfOnly = (choice & 2) != 0;
    if (choice & 4)
        options.delimiter = (choice & 8) ? "," : "tab";
    if ((choice & 48) == 16)
        options.encoding = "cp1251";
    else if ((choice & 48) == 32)
        options.encoding = "utf-16be";
    if (choice & 64)
        options.sheet = "Лист1";
    if (!bytes.starts_with("PK")) {
        tamvelor::cat::CsvOptions csv{"t.csv", {}, {}, {}};
        if (choice & 4)
            csv.delimiter = (choice & 8) ? ',' : '\t';
        const std::size_t piece = 1 + size % 7;
        require(readRows(bytes, csv, piece) == readRows(bytes, csv, 0),
                "the CSV read in pieces gives other rows than read whole");
    }
    // A CSV past its header is read in parts from guessed row starts: small parts read by this
    // thread give what one reading gives, messages and errors too.
    options.partThreads = 0;
    options.partBytes = std::size_t{1} << 40;
    const ImportResult whole = importOf(options, bytes);
    // Parts of a few bytes, a few dozen at most in a larger input: each part costs a few small
    // reads and allocations, and thousands of them made a run of 40 KB take a second.
    options.partBytes = 1 + size % 13 + size / 48;
    const ImportResult result = importOf(options, bytes);
    require(result.status == whole.status && result.out == whole.out && result.err == whole.err,
            "the table read in parts gives another import than read whole");
    const int status = result.status;
    if (status == 2) {
        require(result.out.empty(), "a failed import wrote something");
        return 0;
    }
    require(status == 0 || status == 1, "an exit status other than 0 and 1 without an error");
    const std::string& written = result.out;
    if (status == 1) {
        require(written.empty(), "an import with characters Windows-1251 lacks wrote something");
        require(!options.replace, "--replace left characters Windows-1251 lacks");
        return 0;
    }
    require(!written.empty(), "a successful import wrote no record");
    const std::string_view eol = options.lfOnly ? "\n" : "\r\n";
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find('\n', start);
        require(end != std::string::npos, "bytes after the last line end");
        std::string_view line(written.data() + start, end + 1 - start);
        require(line.ends_with(eol), "a line without its line end");
        line.remove_suffix(eol.size());
        require(line.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos, "a CR or NUL in a line");
        require(tamvelor::countSeparators(line) == 12, "a line without its twelve separators");
        std::vector<std::string_view> fields;
        tamvelor::splitFields(line, fields);
        for (std::size_t i = 0; i + 1 < fields.size(); ++i)
            require(!fields[i].ends_with('&'), "a field that ends in '&' before a separator");
        start = end + 1;
    }
    return 0;
}
