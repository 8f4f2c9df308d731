// Loading and search speed over a synthetic catalogue of a million records.
//
// TAMVELOR_BENCH_RECORDS sets another record count. The catalogue, its loaded form and the
// filter are made once and shared, so a run holds about four times the file's size in memory.
//
// Loading and preparing the filter are measured twice: "cold" is the first run, on memory the
// process has never touched, as at start-up; "warm" reuses memory freed by earlier runs and so
// shows the work itself, without the operating system's cost of handing out fresh pages.

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "search/disc_filter.h"
#include "search/substring_search.h"
#include "search/vocabulary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tamvelor;

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8).value();
}

std::size_t recordTarget() {
    const char* value = std::getenv("TAMVELOR_BENCH_RECORDS");
    return value ? std::strtoull(value, nullptr, 10) : 1'000'000;
}

// Words made of Russian syllables, mostly small letters as in real descriptions.
class TextMaker {
public:
    TextMaker()
        : m_random(1251) {
        const char* syllables[] = {"ка", "ро",  "ми",  "ва",  "то",  "ле", "ст", "ни", "за", "гу", "до", "ры",
                                   "ше", "пол", "тан", "бер", "ско", "жи", "хо", "це", "чу", "фа", "эн", "ю"};
        for (const char* s : syllables)
            m_syllables.push_back(cp(s));
        for (int i = 0; i < 4000; ++i) {
            std::string word;
            const int parts = 1 + pick(3);
            for (int p = 0; p < parts; ++p)
                word += m_syllables[pick(static_cast<int>(m_syllables.size()) - 1)];
            m_words.push_back(word);
        }
        for (const char* s : {"Dark", "Star", "Quest", "Racing", "Empire", "Legend", "War", "City", "Magic", "Zone"})
            m_latin.push_back(s);
    }

    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound)(m_random); }

    // Words up to about `bytes` long; the first letter capitalised when asked.
    std::string russian(std::size_t bytes, bool title) {
        std::string text;
        while (text.size() < bytes) {
            if (!text.empty())
                text += pick(12) == 0 ? ", " : " ";
            text += m_words[pick(static_cast<int>(m_words.size()) - 1)];
        }
        if (title)
            text[0] = upperCp1251(text[0]);
        return text;
    }

    std::string latin(std::size_t bytes) {
        std::string text;
        while (text.size() < bytes)
            text += (text.empty() ? "" : " ") + m_latin[pick(static_cast<int>(m_latin.size()) - 1)];
        return text;
    }

private:
    std::mt19937 m_random;
    std::vector<std::string> m_syllables;
    std::vector<std::string> m_words;
    std::vector<std::string> m_latin;
};

// One record in thirteen rare-needle records holds this word; nothing else comes close to it.
const char* const kRareWord = "Квазибарбикон";

std::string makeCatalogueBytes(std::size_t records) {
    TextMaker maker;
    const ItemList& genres = builtinGenres();
    const ItemList& publishers = builtinPublishers();
    const std::string rare = cp(kRareWord);
    std::string bytes;
    bytes.reserve(records * 900);
    auto field = [&](const std::string& text) {
        bytes += text;
        bytes += "&&";
    };
    for (std::size_t r = 0; r < records; ++r) {
        field("");
        field(std::to_string(100000 + r));
        field(maker.russian(20 + maker.pick(20), true));
        field(maker.latin(20 + maker.pick(20)));
        std::string genre = genres[1 + maker.pick(23)];
        if (maker.pick(2) == 0)
            genre += ", " + genres[1 + maker.pick(23)];
        field(genre);
        field(maker.russian(80 + maker.pick(70), true));
        std::string longDesc = maker.russian(300 + maker.pick(300), true);
        if (r % 100000 == 77)
            longDesc += " " + rare;
        field(longDesc);
        field(maker.russian(80 + maker.pick(60), true));
        field(std::to_string(1 + maker.pick(3)));
        field(std::to_string(100 + maker.pick(900)));
        field(publishers[1 + maker.pick(28)] + maker.latin(8));
        field(maker.latin(10 + maker.pick(10)));
        bytes += "\r\n";
    }
    return bytes;
}

const std::string& catalogueBytes() {
    static const std::string bytes = makeCatalogueBytes(recordTarget());
    return bytes;
}

const Catalogue& catalogue() {
    static const Catalogue loaded = Catalogue::fromBytes(catalogueBytes());
    return loaded;
}

const DiscFilter& filter() {
    static const DiscFilter prepared(catalogue());
    return prepared;
}

const std::vector<std::string>& genreKeys() {
    static const std::vector<std::string> keys = makeGenreKeys(builtinGenres());
    return keys;
}

void BM_CatalogueFromBytes(benchmark::State& state) {
    const std::string& bytes = catalogueBytes();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = bytes;
        state.ResumeTiming();
        const Catalogue loaded = Catalogue::fromBytes(std::move(copy));
        benchmark::DoNotOptimize(loaded.titleOrder().data());
        state.counters["records"] = loaded.recordCount();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CatalogueFromBytes)->Name("BM_CatalogueFromBytes/cold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueFromBytes)->Name("BM_CatalogueFromBytes/warm")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DiscFilterConstruction(benchmark::State& state) {
    const Catalogue& loaded = catalogue();
    for (auto _ : state) {
        const DiscFilter prepared(loaded);
        benchmark::ClobberMemory();
    }
    state.counters["records"] = loaded.recordCount();
}
BENCHMARK(BM_DiscFilterConstruction)
    ->Name("BM_DiscFilterConstruction/cold")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscFilterConstruction)
    ->Name("BM_DiscFilterConstruction/warm")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// What a keystroke asks: the window's first publisher text and all genres unless told otherwise.
void runQuery(benchmark::State& state, const std::string& publisher, const std::string& text, int genre) {
    const DiscFilter& prepared = filter();
    std::vector<bool> ticked(genreKeys().size(), false);
    ticked[genre] = true;
    const FilterQuery query{publisher, text, ticked};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = prepared.matches(query, genreKeys());
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = static_cast<double>(found);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(catalogue().recordCount()),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MatchesThreeLetters(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), cp("рот"), 0);
}
void BM_MatchesRareNeedle(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), cp("квазибар"), 0);
}
void BM_MatchesCommonNeedle(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), cp("ка"), 0);
}
void BM_MatchesNothingOfThreeLetters(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), cp("щъы"), 0);
}
void BM_MatchesPublisher(benchmark::State& state) {
    runQuery(state, cp("бука "), "", 0);
}
void BM_MatchesGenreTick(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), "", 5); // Гонки
}
void BM_MatchesPublisherAndText(benchmark::State& state) {
    runQuery(state, cp("бука "), cp("рот"), 0);
}
void BM_MatchesEverything(benchmark::State& state) {
    runQuery(state, std::string(choosePublisherText()), "", 0);
}
BENCHMARK(BM_MatchesThreeLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesRareNeedle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesCommonNeedle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesNothingOfThreeLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesPublisher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesGenreTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesPublisherAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesEverything)->Unit(benchmark::kMillisecond);

// A 256 MiB stretch of upper-cased catalogue text, far beyond any cache, searched for a
// three-letter needle it does not hold, so every byte is looked at. "АОЕ" is made of the most
// common letters, the hardest case for a byte filter; "АЩА" holds a letter the text lacks.
const std::string& scanText() {
    static const std::string text = [] {
        const std::string& bytes = catalogueBytes();
        std::string upper(bytes.substr(0, std::min<std::size_t>(bytes.size(), std::size_t{256} << 20)));
        upperCaseInPlace(upper.data(), upper.size());
        return upper;
    }();
    return text;
}

const char* const kScanNeedles[] = {"АОЕ", "АЩА"};

template <typename Search> void scan(benchmark::State& state, Search search) {
    const std::string& text = scanText();
    const std::string needle = cp(kScanNeedles[state.range(0)]);
    if (search(text, needle) != nullptr) {
        state.SkipWithError("the needle occurs in the text");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(search(text, needle));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(kScanNeedles[state.range(0)]);
}

const char* kernelFound(SearchKernel kernel, std::string_view text, std::string_view needle) {
    const std::size_t at = SubstringSearcher(needle, kernel).find(text);
    return at == std::string_view::npos ? nullptr : text.data() + at;
}

void BM_ScanAvx2(benchmark::State& state) {
    if (!kernelAvailable(SearchKernel::Avx2)) {
        state.SkipWithError("processor lacks AVX2");
        return;
    }
    scan(state,
         [](std::string_view text, std::string_view needle) { return kernelFound(SearchKernel::Avx2, text, needle); });
}
void BM_ScanSse2(benchmark::State& state) {
    scan(state,
         [](std::string_view text, std::string_view needle) { return kernelFound(SearchKernel::Sse2, text, needle); });
}
void BM_ScanScalar(benchmark::State& state) {
    scan(state, [](std::string_view text, std::string_view needle) {
        return kernelFound(SearchKernel::Scalar, text, needle);
    });
}
void BM_ScanMemmem(benchmark::State& state) {
    scan(state, [](std::string_view text, std::string_view needle) {
        return static_cast<const char*>(::memmem(text.data(), text.size(), needle.data(), needle.size()));
    });
}
void BM_ScanStringViewFind(benchmark::State& state) {
    scan(state, [](std::string_view text, std::string_view needle) {
        const std::size_t at = text.find(needle);
        return at == std::string_view::npos ? nullptr : text.data() + at;
    });
}
// The floor: one pass of the C library's memchr for a byte the text lacks.
void BM_ScanMemchr(benchmark::State& state) {
    scan(state, [](std::string_view text, std::string_view) {
        return static_cast<const char*>(std::memchr(text.data(), '\x01', text.size()));
    });
}
BENCHMARK(BM_ScanAvx2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSse2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanScalar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMemmem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanStringViewFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMemchr)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Freed memory stays with the process, so warm runs reuse pages instead of faulting in new ones.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
