#include "cat_support.h"
#include "test_support.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "search/disc_filter.h"
#include "search/vocabulary.h"
#include "tools/cat/commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>

namespace tamvelor::cat {
namespace {

// Items of the genre list by index, one bit each. The cases hold plain values: GCC 12 at -O3
// takes a vector with a default value inside their designated initialisers for uninitialised.
using Ticks = std::uint32_t;
constexpr Ticks ticks(std::initializer_list<unsigned> items) {
    Ticks bits = 0;
    for (unsigned item : items)
        bits |= Ticks{1} << item;
    return bits;
}

// The same query as the window would hand the filter: the controls' texts and check boxes.
struct WindowQuery {
    const char* publisher = "Выберите издателя";
    const char* text = "";
    Ticks ticked = ticks({0});
    bool preset = false;
    bool genreFile = false; // genres.txt instead of the built-in genres
};

struct SearchCase {
    const char* name;
    std::vector<std::string> args; // "@name" stands for a fixture
    WindowQuery window;
    std::vector<std::string> titles;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::uint32_t> windowResults(const Catalogue& catalogue, const WindowQuery& window) {
    const ItemList genres = window.genreFile ? *loadGenreFile(test::catData("genres.txt")) : builtinGenres();
    FilterQuery query;
    query.publisher = utf8ToCp1251(window.publisher);
    query.text = utf8ToCp1251(window.text);
    query.genreTicked.assign(genres.size(), false);
    for (std::size_t k = 0; k < sizeof(Ticks) * 8; ++k)
        if (window.ticked >> k & 1)
            query.genreTicked.at(k) = true;
    query.startupPreset = window.preset;
    const Positions found = DiscFilter(catalogue).matches(query, makeGenreKeys(genres));
    return {found.begin(), found.end()};
}

class CatSearch : public testing::TestWithParam<SearchCase> {};

// One search finds what the window's filter finds for the same controls, in the same order,
// with the titles of the result list and each result's StockId text.
TEST_P(CatSearch, AgreesWithTheWindowsFilter) {
    const SearchCase& c = GetParam();
    const std::string path = test::catData("search.txt");
    std::vector<std::string> args{"search", path, "--json"};
    for (const std::string& arg : c.args)
        args.push_back(arg.starts_with("@") ? test::catData(arg.substr(1)) : arg);
    const auto run = test::runCat(args);
    ASSERT_EQ(run.exitCode, c.titles.empty() ? kExitNothingFound : kExitOk) << run.err;

    const auto lines = run.outLines();
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> titles;
    std::vector<std::uint32_t> positions;
    const Catalogue catalogue = Catalogue::load(path);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto result = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(result["type"], "result");
        titles.push_back(result["line"]);
        positions.push_back(result["position"]);
        EXPECT_EQ(result["stock_id"], cp1251ToUtf8(catalogue.fieldAt(positions.back(), StockId)));
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(positions, windowResults(catalogue, c.window));
    EXPECT_EQ(nlohmann::json::parse(lines.back()), nlohmann::json({{"type", "summary"}, {"count", c.titles.size()}}));
}

const std::vector<std::string> kAllTitles = {"Empty Title", "",     "Гонки на выживание", "Мини-игры", "Перегонщик",
                                             "Тайна маяка", "арбуз"};

INSTANTIATE_TEST_SUITE_P(
    Queries, CatSearch,
    testing::Values(
        SearchCase{"EverythingByDefault", {}, {}, kAllTitles},
        SearchCase{"StartupPreset", {"--preset"}, {.preset = true}, {"Empty Title", "Тайна маяка"}},
        SearchCase{"PresetIgnoresThePublisher",
                   {"--preset", "--publisher", "Бука"},
                   {.publisher = "Бука", .preset = true},
                   {"Empty Title", "Тайна маяка"}},
        SearchCase{"PublisherWithItsTrailingBlank",
                   {"--publisher", "Бука "},
                   {.publisher = "Бука "},
                   {"Гонки на выживание", "Мини-игры"}},
        SearchCase{"PublisherInLowerCase",
                   {"--publisher", "бука"},
                   {.publisher = "бука"},
                   {"Гонки на выживание", "Мини-игры", "Перегонщик"}},
        SearchCase{"AllPublishers", {"--publisher", "Все издатели"}, {.publisher = "Все издатели"}, kAllTitles},
        SearchCase{"AllPublishersTypedInLowerCase", {"--publisher", "все издатели"}, {.publisher = "все издатели"}, {}},
        SearchCase{"EmptyPublisher", {"--publisher", ""}, {.publisher = ""}, {}},
        SearchCase{"DigitAndCyrillicEsThenBlank", {"--publisher", "1С "}, {.publisher = "1С "}, {""}},
        SearchCase{
            "LowerCaseTextInsideAWord", {"--text", "гон"}, {.text = "гон"}, {"Гонки на выживание", "Перегонщик"}},
        SearchCase{"TextInTheEnglishTitle", {"--text", "death"}, {.text = "death"}, {"Гонки на выживание"}},
        SearchCase{"TextOnlyInShortDescFindsNothing", {"--text", "уникальноеслово"}, {.text = "уникальноеслово"}, {}},
        SearchCase{"TextOutsideTheCodePageFindsNothing", {"--text", "гон✓"}, {.text = "гон✓"}, {}},
        SearchCase{"OneGenre", {"--genre", "Гонки"}, {.ticked = ticks({5})}, {"Гонки на выживание", "Перегонщик"}},
        SearchCase{"GenreInsideALongerGenre", {"--genre", "Игры"}, {.ticked = ticks({7})}, {"Мини-игры"}},
        SearchCase{"TwoGenres",
                   {"--genre", "Гонки", "--genre", "Квест"},
                   {.ticked = ticks({5, 9})},
                   {"", "Гонки на выживание", "Перегонщик", "Тайна маяка"}},
        SearchCase{"AllGenresWithAnother",
                   {"--genre", "ВСЕ ЖАНРЫ", "--genre", "Квест"},
                   {.ticked = ticks({0, 9})},
                   kAllTitles},
        SearchCase{"GenreOutsideTheCodePageTicksNothing", {"--genre", "Гонки✓"}, {.ticked = ticks({})}, {}},
        SearchCase{"GenreOfAGenreFile",
                   {"--genres", "@genres.txt", "--genre", "Шутер"},
                   {.ticked = ticks({1}), .genreFile = true},
                   {"Empty Title"}},
        SearchCase{"GenreFileTicksItsFirstItem", {"--genres", "@genres.txt"}, {.genreFile = true}, kAllTitles}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Without --json the output is the result list's lines, an empty title as an empty line, then
// the count; text the code page cannot hold is named on stderr, not on stdout.
TEST(CatSearchText, PrintsTheResultLinesThenTheCount) {
    const auto run = test::runCat({"search", test::catData("search.txt"), "--genre", "Квест"});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.out, "\nТайна маяка\nНайдено дисков: 2\n");
    EXPECT_EQ(run.err, "");

    const auto unencodable = test::runCat({"search", test::catData("search.txt"), "--text", "✓"});
    EXPECT_EQ(unencodable.out, "Найдено дисков: 0\n");
    EXPECT_NE(unencodable.err.find("«✓»"), std::string::npos);
}

} // namespace
} // namespace tamvelor::cat

namespace tamvelor::cat {
namespace {

// Positions in the title order of all records, on a catalogue large enough to be searched on
// every core, whose titles agree in their first sixteen bytes or more, are equal, empty, or one
// the beginning of another.
TEST(CatSearchPositions, AgreeWithTheTitleOrderOfAllRecords) {
    const std::vector<std::string> titles = {
        "Приключения капитана Врунгеля", "Приключения капитана",         "", "Приключения капитана Врунгеля 2", "Abc",
        "Приключения капитана Врунгеля", "Приключения капитана Врунгелю"};
    std::string bytes;
    for (std::size_t r = 0; r < 10000; ++r) {
        const std::string title = titles[r * 7919 % titles.size()];
        bytes += test::recordLine({"0", std::to_string(r), test::cp(title), "", test::cp("Гонки"), "", "", "", "1",
                                   "100", r % 3 == 0 ? "VORIVE " : "Other", "", ""});
    }
    test::TempDir dir;
    const std::string path = dir.write("bdcd.txt", bytes).string();
    const Catalogue catalogue = Catalogue::load(path);
    std::vector<std::uint32_t> positionOf(catalogue.recordCount());
    for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
        positionOf[catalogue.recordAt(p)] = p;

    // Many found (a third) and few (one in 21): the two ways the positions are counted.
    for (const auto& [text, expected] : {std::pair<std::string, std::size_t>{"", 3334}, {"Abc", 476}}) {
        SCOPED_TRACE(text);
        const auto run = test::runCat({"search", path, "--preset", "--json", "--text", text});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const auto lines = run.outLines();
        ASSERT_EQ(lines.size(), expected + 1);
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const auto result = nlohmann::json::parse(lines[i]);
            const auto record = static_cast<std::uint32_t>(std::stoul(result["stock_id"].get<std::string>()));
            ASSERT_EQ(result["position"], positionOf[record]) << lines[i];
            EXPECT_TRUE(i == 0 || positionOf[record] > previous);
            previous = positionOf[record];
        }
    }
}

} // namespace
} // namespace tamvelor::cat
