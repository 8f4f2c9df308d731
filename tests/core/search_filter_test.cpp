#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "search/disc_filter.h"
#include "search/vocabulary.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tamvelor {
namespace {

using test::cp;
using test::recordLine;

// Field0, StockId, RusName, EngName, Genre, ShortDesc, LongDesc, SysReq, NumCD, Price, Vendor, Creator, Field12.
// Each searched word stands in one field only, so a hit shows which field was searched.
std::string fixtureBytes() {
    return cp(
        recordLine({"", "1", "Яблоко", "Apple", "Детская", "Сочный", "Фрукт из сада", "Pentium", "1", "100",
                    "Все Издатели Inc", "Сад", ""}) +
        recordLine({"", "2", "Гонщик", "Racer", "Аркады, Гонки", "", "Быстрые машины", "", "2", "200", "1С Москва",
                    "Gaijin", ""}) +
        recordLine({"", "3", "Аллоды", "Allods", "RPG", "Сказка", "Ролевая игра", "DirectX", "1", "300", "Vorive",
                    "Nival", ""}) +
        recordLine({"", "4", "", "Ghost", "Квест", "", "Призрак в замке", "", "1", "", "1C Latin", "Spirit", ""}) +
        recordLine({"", "9001", "Дом", "", "МИНИ-ИГРЫ", "", "Уютный  дом", "", "1", "", "1С", "Дом-студия", ""}) +
        recordLine({"", "6", "", "", "Логика", "", "Пусто", "", "1", "", "VORIVE Ltd", "", ""}));
}

// In title order: the two empty titles first, in file order; the first is listed by EngName.
const std::vector<std::string> kAllLines = {"Ghost", "", "Аллоды", "Гонщик", "Дом", "Яблоко"};

struct FilterCase {
    const char* name;
    std::optional<std::string> publisher; // UTF-8
    std::string text;                     // UTF-8
    std::vector<int> ticked;
    std::vector<std::string> lines; // UTF-8, in title order
    bool preset = false;
    std::vector<std::string> genres = {}; // UTF-8; the built-in list when empty
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

// Each result's title as its line in the window shows it: the English one when there is no other.
std::vector<std::string> linesOf(const Catalogue& catalogue, const Positions& positions) {
    std::vector<std::string> lines;
    for (const auto position : positions) {
        const std::string_view rusName = catalogue.fieldAt(position, RusName);
        lines.push_back(cp1251ToUtf8(rusName.empty() ? catalogue.fieldAt(position, EngName) : rusName));
    }
    return lines;
}

class FilterCriteria : public testing::TestWithParam<FilterCase> {};

// Publisher, text and genre criteria as they decide over one small catalogue, results in title order.
TEST_P(FilterCriteria, ListsTheMatchingTitlesInOrder) {
    const FilterCase& c = GetParam();
    const auto catalogue = Catalogue::fromBytes(fixtureBytes());
    const DiscFilter filter(catalogue);

    ItemList genres = builtinGenres();
    if (!c.genres.empty()) {
        genres.clear();
        for (const auto& genre : c.genres)
            genres.push_back(cp(genre));
    }
    FilterQuery query;
    if (c.publisher)
        query.publisher = cp(*c.publisher);
    query.text = cp(c.text);
    query.genreTicked.assign(genres.size(), false);
    for (int k : c.ticked)
        query.genreTicked[k] = true;
    query.startupPreset = c.preset;

    EXPECT_EQ(linesOf(catalogue, filter.matches(query, makeGenreKeys(genres))), c.lines);
}

const std::string kAll = "Все издатели";
constexpr int kRpg = 2, kRacing = 5, kGames = 7, kQuest = 9;

INSTANTIATE_TEST_SUITE_P(
    Fixture, FilterCriteria,
    testing::Values(
        // Publisher
        FilterCase{"PresetFindsVoriveInAnyCaseAndIgnoresThePublisher", "Бука ", "", {0}, {"", "Аллоды"}, true},
        FilterCase{"AllPublishers", kAll, "", {0}, kAllLines},
        FilterCase{"ChoosePrompt", "Выберите издателя", "", {0}, kAllLines},
        FilterCase{"AllPublishersInLowerCaseIsAPublisher", "все издатели", "", {0}, {"Яблоко"}},
        FilterCase{"PublisherWithTrailingBlank", "1С ", "", {0}, {"Гонщик"}},
        FilterCase{"PublisherWithoutBlank", "1С", "", {0}, {"Гонщик", "Дом"}},
        FilterCase{"LatinCIsAnotherLetter", "1C ", "", {0}, {"Ghost"}},
        FilterCase{"TrailingBlankNeedsABlankAfterTheName", "Vorive ", "", {0}, {""}},
        FilterCase{"VoriveWithoutPresetIsAnOrdinaryPublisher", "vorive", "", {0}, {"", "Аллоды"}},
        FilterCase{"EmptyPublisherFindsNothing", "", "", {0}, {}},
        // Text
        FilterCase{"LowerCaseInsideACapitalisedWord", kAll, "лло", {0}, {"Аллоды"}},
        FilterCase{"EngName", kAll, "racer", {0}, {"Гонщик"}}, FilterCase{"LongDesc", kAll, "призрак", {0}, {"Ghost"}},
        FilterCase{"Creator", kAll, "nival", {0}, {"Аллоды"}},
        FilterCase{"ShortDescIsNotSearched", kAll, "сказка", {0}, {}},
        FilterCase{"GenreIsNotSearched", kAll, "мини", {0}, {}},
        FilterCase{"VendorIsNotSearched", kAll, "москва", {0}, {}},
        FilterCase{"SysReqIsNotSearched", kAll, "directx", {0}, {}},
        FilterCase{"StockIdIsNotSearched", kAll, "9001", {0}, {}},
        FilterCase{"BlanksOnlyAreText", kAll, "  ", {0}, {"Дом"}},
        FilterCase{"NoNeedleSpansTwoFields", kAll, "аллоды\nallods", {0}, {}},
        // Genre
        FilterCase{"AllGenresWithOthers", kAll, "", {0, kRacing}, kAllLines},
        FilterCase{"NothingTicked", kAll, "", {}, {}},
        FilterCase{"KeyInsideALongerGenre", kAll, "", {kRacing}, {"Гонщик"}},
        FilterCase{"KeyInsideAWord", kAll, "", {kGames}, {"Дом"}},
        FilterCase{"AnyTickedKeyLetsThrough", kAll, "", {kRpg, kQuest}, {"Ghost", "Аллоды"}},
        FilterCase{"EmptyKeyLetsNothingThrough", kAll, "", {1}, {}, false, {"Все", "", "Гонки"}},
        FilterCase{"EmptyKeyBesideAnother", kAll, "", {1, 2}, {"Гонщик"}, false, {"Все", "", "Гонки"}},
        // All three at once
        FilterCase{"AllCriteriaMustHold", "vorive", "a", {kRpg}, {"Аллоды"}},
        FilterCase{"PublisherAndText", "1С", "дом", {0}, {"Дом"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text the code page cannot encode matches nothing, even in a catalogue that holds the bytes a
// lossy conversion would put in its place (0x1A and '?').
TEST(DiscFilter, UnencodableTextMatchesNothing) {
    const auto catalogue = Catalogue::fromBytes(
        cp(recordLine({"", "1", "Игра \x1A?", "", "", "", "", "", "1", "", "Бука ?\x1A", "", ""})));
    const DiscFilter filter(catalogue);
    const auto keys = makeGenreKeys(builtinGenres());
    std::vector<bool> allGenres(keys.size(), false);
    allGenres[0] = true;

    const auto chinese = utf16ToCp1251(u"игра 中");
    const auto emoji = utf16ToCp1251(u"Бука \U0001F600");
    ASSERT_FALSE(chinese || emoji);
    EXPECT_TRUE(filter.matches({std::string(allPublishersText()), chinese, allGenres}, keys).empty());
    EXPECT_TRUE(filter.matches({emoji, std::string(), allGenres}, keys).empty());
    // The same query with encodable text does find the record.
    EXPECT_EQ(filter.matches({std::string(allPublishersText()), cp("игра \x1A?"), allGenres}, keys).size(), 1u);
    EXPECT_EQ(filter.matches({cp("бука ?"), std::string(), allGenres}, keys).size(), 1u);
}

// Typing, Backspace and a changed publisher: every run lists what a fresh filter finds, whether
// it searched the remembered results of a shorter text or came back to them.
TEST(DiscFilter, RunsWhileTypingFindWhatAFreshFilterFinds) {
    const auto catalogue = Catalogue::fromBytes(fixtureBytes());
    const auto keys = makeGenreKeys(builtinGenres());
    std::vector<bool> allGenres(keys.size(), false);
    allGenres[0] = true;
    DiscFilter typing(catalogue);
    const std::string all(allPublishersText());
    const std::pair<std::string, std::string> steps[] = {
        {all, ""},        {all, "д"},  {all, "до"},  {all, "дом"}, {all, "дом-"}, {all, "дом"},
        {all, "до"},      {all, "д"},  {all, ""},    {all, "ом"},  {all, "дом"},  {cp("1С"), "дом"},
        {cp("1С"), "до"}, {all, "до"}, {all, "ДОМ"}, {all, "x"},   {all, "ab\nc"}};
    for (const auto& [publisher, text] : steps) {
        SCOPED_TRACE(cp1251ToUtf8(publisher) + " / " + text);
        const FilterQuery query{publisher, cp(text), allGenres};
        const auto expected = DiscFilter(catalogue).matches(query, keys);
        EXPECT_EQ(*typing.run(query, keys), expected);
    }
}

// A catalogue above a megabyte packs its search buffers on every core, each core a stretch of
// the title order that is then moved together; each query must still find exactly the records
// the rule lets through, at their positions.
TEST(DiscFilter, LargeCatalogueFindsWhatTheRuleFinds) {
    const char* const words[] = {"дом", "Дракон", "ЗАМОК", "лес", "игра", "Ёж", "sky", "Ночь"};
    std::mt19937 random(7);
    const auto word = [&] {
        return std::string(words[random() % std::size(words)]);
    };
    std::string bytes;
    for (int r = 0; bytes.size() < (std::size_t{3} << 20); ++r) {
        std::string longDesc;
        for (auto n = random() % 120; n > 0; --n)
            longDesc += word() + " ";
        bytes +=
            cp(recordLine({"", std::to_string(r), word() + std::to_string(random() % 1000), word(),
                           r % 3 ? "Гонки" : "Квест", "", longDesc, "", "1", "", r % 5 ? "1С" : "Бука", word(), ""}));
    }
    const auto catalogue = Catalogue::fromBytes(bytes);
    const auto keys = makeGenreKeys(builtinGenres());
    std::vector<bool> allGenres(keys.size(), false);
    allGenres[0] = true;
    const DiscFilter filter(catalogue);
    for (const char* text : {"", "дом", "ДРАКОН", "ёж дом", "Ночь", "замок2", "sky1", "нет такого"})
        for (const char* publisher : {"Все издатели", "Бука"}) {
            SCOPED_TRACE(std::string(publisher) + " / " + text);
            const FilterQuery query{cp(publisher), cp(text), allGenres};
            const FilterRule rule(query, keys);
            Positions expected;
            for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
                if (rule.passes(catalogue, catalogue.recordAt(p)))
                    expected.push_back(p);
            EXPECT_EQ(filter.matches(query, keys), expected);
        }
}

// One record is found or not, run after run; an empty catalogue finds nothing. (What the window
// shows after such runs: TestShowRecord::recordShownAfterEachRun.)
TEST(DiscFilter, SingleRecordAndEmptyCatalogue) {
    const auto keys = makeGenreKeys(builtinGenres());
    std::vector<bool> allGenres(keys.size(), false);
    allGenres[0] = true;

    const auto one = Catalogue::fromBytes(recordLine({"", "7", "A", "", "", "", "", "", "", "", "x", "", ""}));
    DiscFilter filter(one);
    for (const char* publisher : {"x", "z", "x"})
        EXPECT_EQ(*filter.run({std::string(publisher), std::string(), allGenres}, keys),
                  publisher[0] == 'x' ? Positions{0} : Positions{});

    const Catalogue empty;
    DiscFilter emptyFilter(empty);
    EXPECT_TRUE(emptyFilter.run({std::string(allPublishersText()), std::string(), allGenres}, keys)->empty());
}

} // namespace
} // namespace tamvelor
