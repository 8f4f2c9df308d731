// A random query against a random small catalogue. Checks the filter's results against its rule
// read record by record, the results of runs typed on and back, and every search kernel the
// processor runs against the plain search.

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "fuzz_check.h"
#include "search/disc_filter.h"
#include "search/substring_search.h"
#include "search/vocabulary.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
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

// Each kernel, at every start within the first vector's reach, agrees with std::string_view::find:
// the vector paths meet every alignment and the needle every place near the end.
void checkKernels(std::string_view haystack, std::string_view needle) {
    for (SearchKernel kernel : {SearchKernel::Scalar, SearchKernel::Sse2, SearchKernel::Avx2}) {
        if (!kernelAvailable(kernel))
            continue;
        const SubstringSearcher searcher(needle, kernel);
        for (std::size_t start = 0; start <= std::min<std::size_t>(haystack.size(), 64); ++start) {
            const std::string_view tail = haystack.substr(start);
            CHECK(searcher.find(tail) == tail.find(needle));
        }
    }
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
    DiscFilter filter(catalogue);

    // The rule read one record at a time, against which the packed scan is checked.
    const auto expectedFor = [&](const FilterQuery& asked) {
        const FilterRule rule(asked, keys);
        Positions expected;
        for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
            if (rule.passes(catalogue, catalogue.recordAt(p)))
                expected.push_back(p);
        return expected;
    };
    const Positions expected = expectedFor(query);
    CHECK(filter.matches(query, keys) == expected);

    CHECK(*filter.run(query, keys) == expected);

    // Typing on: a longer text searches what the shorter one found, and the shorter one comes
    // back remembered.
    if (query.text) {
        FilterQuery longer = query;
        *longer.text += makeText(input, 2);
        CHECK(*filter.run(longer, keys) == expectedFor(longer));
        CHECK(*filter.run(query, keys) == expected);
    }

    // The catalogue's text is long enough for the vector paths; the needle may be longer than
    // a query's, so that the bytes the kernels compare first lie anywhere in it.
    const std::string needle = makeText(input, 40);
    checkKernels(bytes, needle);
    if (query.text)
        checkKernels(bytes, *query.text);
    return 0;
}
