// Any bytes as a catalogue, exported to CSV and imported again: the import succeeds and gives
// back every record field for field, as the export promises (a missing field as an empty one,
// fields past the thirteenth joined to the last with a blank, "&&" kept as one "&", a last "&"
// before a separator dropped); and when every line has thirteen fields and ends in CR LF, the
// very same bytes.

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "tools/cat/export.h"
#include "tools/cat/import.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip: %s\n", what);
        std::abort();
    }
}

// The thirteen cells the export promises for a record, after the import's mends.
std::vector<std::string> expectedFields(const tamvelor::Catalogue& catalogue, std::uint32_t record) {
    const tamvelor::FieldList fields = catalogue.fields(record);
    std::vector<std::string> cells(13);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i < 13)
            cells[i] = std::string(fields[i]);
        else
            cells[12].append(" ").append(fields[i]); // not " " + string: GCC 12's -Wrestrict misfires
    }
    for (std::size_t i = 0; i < 13; ++i) {
        std::string& cell = cells[i];
        std::string mended;
        for (char c : cell)
            if (!(c == '&' && !mended.empty() && mended.back() == '&'))
                mended += c;
        if (i < 12 && !mended.empty() && mended.back() == '&')
            mended.pop_back();
        cell = mended;
    }
    return cells;
}

// Every line (each ending in LF, none after the last) has its twelve separators, one CR at its
// end and no other CR or NUL: such a catalogue must come back byte for byte.
bool plainCatalogue(const std::string& bytes, const tamvelor::Catalogue& catalogue) {
    if (catalogue.consumedBytes() != bytes.size())
        return false;
    for (std::uint32_t r = 0; r < catalogue.recordCount(); ++r) {
        std::string_view line = catalogue.line(r);
        if (line.empty() || line.back() != '\r')
            return false;
        line.remove_suffix(1);
        if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
            return false;
        if (tamvelor::countSeparators(line) != 12)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const tamvelor::Catalogue before = tamvelor::Catalogue::fromBytes(bytes);
    std::ostringstream notes;
    const std::string csv = tamvelor::cat::exportCsv("bdcd.txt", bytes, notes);

    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    tamvelor::cat::ImportOptions options;
    options.source = "-";
    // The table past its header read in parts from guessed row starts, by this thread.
    options.partBytes = 1 + size % 253;
    options.partThreads = 0;
    int status = -1;
    try {
        status = tamvelor::cat::runImport(options, tamvelor::cat::InputSource{"-", in}, out, err);
    } catch (const tamvelor::cat::InputError&) {
        // Only a catalogue without records gives a table the import refuses: a header alone.
        require(before.recordCount() == 0, "the import refused the export of a catalogue with records");
        return 0;
    }
    require(status == 0, "the import of an export did not succeed");
    const std::string written = out.str();
    const tamvelor::Catalogue after = tamvelor::Catalogue::fromBytes(written);
    require(after.recordCount() == before.recordCount(), "another number of records");
    for (std::uint32_t r = 0; r < before.recordCount(); ++r) {
        const std::vector<std::string> expected = expectedFields(before, r);
        const tamvelor::FieldList fields = after.fields(r);
        require(fields.size() == 13, "an imported record without thirteen fields");
        for (std::size_t i = 0; i < 13; ++i)
            require(fields[i] == expected[i], "a field came back changed");
    }
    if (plainCatalogue(bytes, before))
        require(written == bytes, "a catalogue of thirteen fields and CR LF came back with other bytes");
    return 0;
}
