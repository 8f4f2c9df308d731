// A random query against a random small catalogue. Checks the filter's results against its rule
// read record by record, and the listing a run leaves behind.

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/listing.h"
#include "catalogue/stock_id.h"
#include "fuzz_check.h"
#include "search/disc_filter.h"
#include "search/vocabulary.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tamvelor;

// Most texts come from a few letters in both cases, blanks and the bytes that break fields, so
// that needles and fields meet often; some are raw bytes.
std::string makeText(FuzzedDataProvider& input, std::size_t maxLength) {
    static constexpr char kAlphabet[] = "aAbB \xE0\xC0\xB8\xA8&\r\n?\x1A";
    const bool raw = input.ConsumeBool();
    std::string text = input.ConsumeRandomLengthString(maxLength);
    if (!raw)
        for (char& byte : text)
            byte = kAlphabet[static_cast<unsigned char>(byte) % (sizeof kAlphabet)];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);

    FilterQuery query;
    query.startupPreset = input.ConsumeBool();
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        query.publisher = std::string(allPublishersText());
        break;
    case 1:
        query.publisher = std::string(choosePublisherText());
        break;
    case 2:
        query.publisher = makeText(input, 6);
        break;
    default:
        break; // text the code page cannot hold
    }
    if (input.ConsumeIntegralInRange(0, 7) != 0)
        query.text = makeText(input, 6);
    ItemList genres(input.ConsumeIntegralInRange(0, 5));
    for (auto& genre : genres) {
        genre = makeText(input, 4);
        query.genreTicked.push_back(input.ConsumeBool());
    }
    const auto keys = makeGenreKeys(genres);

    std::string bytes;
    const int records = input.ConsumeIntegralInRange(0, 8);
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f <= Field12; ++f)
            bytes += (f ? "&&" : "") + makeText(input, 10);
        bytes += '\n';
    }
    const Catalogue catalogue = Catalogue::fromBytes(bytes);
    const DiscFilter filter(catalogue);

    // The rule read one record at a time, against which the packed scan is checked.
    const auto expectedFor = [&](const FilterQuery& asked) {
        const FilterRule rule(asked, keys);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
            if (rule.passes(catalogue, catalogue.recordAt(p)))
                expected.push_back(p);
        return expected;
    };
    const std::vector<std::uint32_t> expected = expectedFor(query);
    CHECK(filter.matches(query, keys) == expected);

    Listing listing;
    IdIndex index;
    fillGrid(catalogue, listing, index);
    CHECK(*filter.run(query, keys, listing) == expected);
    CHECK(listing.rowCount() == (expected.empty() ? 2 : expected.size() + 1));
    for (std::size_t k = 0; k < expected.size(); ++k)
        CHECK(listing.rowPosition(k + 1) == expected[k]);
    if (expected.empty())
        CHECK(!listing.rowPosition(1));

    // Typing on: a longer text searches what the shorter one found, and the shorter one comes
    // back remembered.
    if (query.text) {
        FilterQuery longer = query;
        *longer.text += makeText(input, 2);
        CHECK(*filter.run(longer, keys, listing) == expectedFor(longer));
        CHECK(*filter.run(query, keys, listing) == expected);
    }
    return 0;
}
