// Any bytes make a catalogue. Checks the field split (and the one-pass scan of a line) against a
// literal rendering of the format's two steps, and the loaded catalogue's shape: fields that stay
// inside the file and hold no break, a title order that is a sorted, stable permutation with its
// table of positions, and the searched text, upper-cased in file order. The first byte chooses
// the loader's pieces: its own, or a few bytes long, so that records cross them, taken in turn on
// one thread or handed over between two.

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/stock_id.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tamvelor;

// Step 1 turns the first twelve separators of `text` into LFs, or puts an LF in front for each
// one missing; step 2 cuts at LF, CR and NUL, a CR LF pair making one break. The fields are views
// into `text`: one buffer and one list serve every record, so the reference costs no allocation.
void referenceFields(std::string& text, std::vector<std::string_view>& fields) {
    for (int i = 0; i < kSeparatorsPerRecord; ++i) {
        const std::size_t found = text.find("&&");
        if (found == std::string::npos)
            text.insert(0, 1, '\n');
        else
            text.replace(found, 2, 1, '\n');
    }
    fields.clear();
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t end = std::min(text.find_first_of(std::string_view("\n\r\0", 3), pos), text.size());
        fields.push_back(std::string_view(text).substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte's top bit loads the input as the program would (a small file is one piece,
    // on one thread); otherwise the pieces are 1 to 48 bytes long (at most 24 of them), so that
    // records cross them. One input in eight hands its pieces over between two threads; the rest
    // take them in turn on one, which runs the same hand-over without waiting for a second thread
    // to be scheduled, the wait that made every input cost milliseconds on a busy machine.
    std::size_t piece = 0;
    bool oneThread = false;
    if (size > 0 && (data[0] & 0x80) == 0) {
        piece = std::max<std::size_t>(1 + (data[0] & 0x3F) % 48, size / 24);
        oneThread = (data[0] & 0x70) != 0;
    }
    const Catalogue catalogue = Catalogue::fromBytes(bytes, nullptr, piece, Catalogue::Order::Title, oneThread);

    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
        lines.emplace_back(std::string_view(bytes).substr(start, lf - start));
        start = lf + 1;
    }
    CHECK(catalogue.recordCount() == lines.size());
    CHECK(catalogue.consumedBytes() == start);
    CHECK(catalogue.fields(catalogue.recordCount()).empty());

    std::string text;
    std::string want;
    std::vector<std::string_view> expected;
    const char* lowest = nullptr;
    const char* highest = nullptr;
    for (std::uint32_t r = 0; r < catalogue.recordCount(); ++r) {
        const FieldList fields = catalogue.fields(r);
        text.assign(lines[r]);
        referenceFields(text, expected);
        CHECK(fields.size() == expected.size());
        const char* previousEnd = nullptr;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view field = fields[i];
            CHECK(field == expected[i]);
            CHECK(field.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos);
            if (field.empty())
                continue;
            // Fields follow one another through the line, never overlapping.
            CHECK(!previousEnd || field.data() >= previousEnd);
            previousEnd = field.data() + field.size();
            lowest = lowest ? std::min(lowest, field.data()) : field.data();
            highest = highest ? std::max(highest, previousEnd) : previousEnd;
        }
        CHECK(catalogue.field(r, static_cast<int>(fields.size())).empty());

        // One scan of the line gives what the plain readings of it give, and the same split.
        const std::string_view line = catalogue.line(r);
        CHECK(line == lines[r]);
        const LineScan scan = scanLine(line);
        CHECK(scan.separators == countSeparators(line));
        CHECK(scan.firstCr == line.find('\r'));
        CHECK(scan.firstNul == line.find('\0'));
        CHECK(scan.highBytes ==
              std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
        std::string_view scanned[Field12 + 1];
        const int scannedCount = splitFirstFields(line, scan, scanned, Field12 + 1);
        CHECK(static_cast<std::size_t>(scannedCount) == std::min<std::size_t>(fields.size(), Field12 + 1));
        for (int i = 0; i < scannedCount; ++i)
            CHECK(scanned[i].data() == fields[static_cast<std::size_t>(i)].data() &&
                  scanned[i].size() == fields[static_cast<std::size_t>(i)].size());

        // The searched text: the record's fields as the split gives them, upper-cased.
        const SearchedText& searched = *catalogue.searchedText();
        auto packed = [&](const PackedText& target, std::initializer_list<int> indexes) {
            want.clear();
            for (int index : indexes) {
                want += upperCased(index < static_cast<int>(fields.size()) ? fields[index] : std::string_view());
                want += '\n';
            }
            return std::string_view(target.bytes.data() + target.start[r],
                                    static_cast<std::size_t>(target.start[r + 1] - target.start[r])) == want;
        };
        CHECK(packed(searched.vendor, {Vendor}));
        CHECK(packed(searched.text, {RusName, EngName, LongDesc, Creator}));
        CHECK(packed(searched.genre, {Genre}));
    }
    // All views lie within one stretch no longer than the file: the catalogue's copy of it.
    CHECK(!lowest || static_cast<std::size_t>(highest - lowest) <= size);

    const auto& order = catalogue.titleOrder();
    CHECK(order.size() == catalogue.recordCount());
    std::vector<bool> seen(order.size(), false);
    std::string_view previousTitle;
    for (std::size_t p = 0; p < order.size(); ++p) {
        CHECK(order[p] < order.size() && !seen[order[p]]);
        seen[order[p]] = true;
        CHECK(catalogue.positionsByRecord()[order[p]] == p);
        CHECK(catalogue.stockIdsByPosition()[p] == stockIdValue(catalogue.field(order[p], StockId)));
        const std::string_view title = catalogue.field(order[p], RusName);
        if (p > 0) {
            CHECK(!titleLess(title, previousTitle));
            CHECK(titleLess(previousTitle, title) || order[p - 1] < order[p]);
        }
        previousTitle = title;
    }
    return 0;
}
