#pragma once

// A large CSV's rows read on several threads at once. The source is cut into parts at guessed
// row starts (just after a line feed), each part is read on its own, and the parts are taken in
// order. A guess holds only when the rows before it, read in order, end right there (a line
// break inside a quoted cell ends no row). Where one does not, or where a part's rows have
// something to tell the user (a mend, an error), the part is read again in order, where its
// rows' numbers are known: what comes out is always what one reading from the start gives.

#include "tools/cat/csv_reader.h"
#include "tools/cat/sheet_rows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tamvelor::cat {

struct CsvPartsSource {
    std::uint64_t size = 0; // bytes of the source
    // Up to `capacity` bytes from `offset`, 0 at the end; called on several threads at once.
    std::function<std::size_t(char* to, std::size_t capacity, std::uint64_t offset)> readAt;
};

// Where the rows of a part read on its own go. It throws from row() to refuse a row it cannot
// take without telling the user something: the part is then read again in order.
class PartSink : public RowSink {
public:
    // Forgets what it took, for the next part.
    virtual void clear() = 0;
};

struct CsvPartsPlan {
    std::uint64_t from = 0;     // a row's start: the first part starts there
    std::uint64_t firstRow = 1; // that row's number
    std::size_t partBytes = std::size_t{4} << 20;
    int threads = 2; // threads reading parts beside the caller's; with none, the caller reads them
    char delimiter = ';';
    std::string sourceName; // as messages name it
};

// Reads the source's rows from plan.from to its end. A part read on its own goes to a sink from
// `makeSink` (one for each part being worked on, used again for later parts); `take` gets that
// sink, on the calling thread and in the parts' order, when the part's rows are the ones a
// reading from the start gives there. Parts read again go to `inOrder`, rows numbered; their
// errors, and those of `take`, end the reading and are thrown on.
void readCsvParts(const CsvPartsSource& source, const CsvPartsPlan& plan,
                  const std::function<std::unique_ptr<PartSink>()>& makeSink,
                  const std::function<void(PartSink&)>& take, RowSink& inOrder);

} // namespace tamvelor::cat
