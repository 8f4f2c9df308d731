// Any bytes make a vocabulary file. Checks the reader against a rendering of the format by
// string replacement, and the genre keys against the items.

#include "catalogue/cp1251.h"
#include "fuzz_check.h"
#include "search/vocabulary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tamvelor;

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(from, at);
        out += text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at);
        if (found == std::string_view::npos)
            return out;
        out += to;
        at = found + from.size();
    }
}

// CR LF first, then the lone CRs: every line end becomes one LF. The text after the last LF is
// an item only when it is not empty.
ItemList referenceItems(std::string_view bytes) {
    const std::string text = replaceAll(replaceAll(bytes.substr(0, bytes.find('\0')), "\r\n", "\n"), "\r", "\n");
    ItemList items;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        items.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    if (start < text.size())
        items.push_back(text.substr(start));
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ItemList items = parseVocabulary(bytes);
    CHECK(items == referenceItems(bytes));

    const auto keys = makeGenreKeys(items);
    CHECK(keys.size() == items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        CHECK(items[k].find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos);
        CHECK(keys[k] == upperCased(items[k]));
    }
    return 0;
}
