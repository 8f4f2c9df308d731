#include "disc_filter.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/parallel.h"

#include <algorithm>
#include <numeric>
#include <system_error>

namespace tamvelor {
namespace {

// No field holds an LF, CR or NUL, so a needle with one of them is in no record; an empty
// needle is contained in nothing by definition.
bool findable(std::string_view needle) {
    return !needle.empty() && needle.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

Criterion needleCriterion(std::string needle) {
    if (!findable(needle))
        return Criterion(Criterion::Kind::PassNone);
    return Criterion(Criterion::Kind::Needles, {std::move(needle)});
}

// More remembered texts than anyone types in a row before changing another criterion.
constexpr std::size_t kRememberedTexts = 64;

} // namespace

std::string_view allPublishersText() {
    static const std::string text = utf8ToCp1251("Все издатели").value();
    return text;
}

std::string_view choosePublisherText() {
    static const std::string text = utf8ToCp1251("Выберите издателя").value();
    return text;
}

Criterion::Criterion(Kind kind, std::vector<std::string> needles)
    : m_kind(kind)
    , m_needles(std::move(needles)) {
    m_searchers.reserve(m_needles.size());
    for (const std::string& needle : m_needles)
        m_searchers.emplace_back(needle);
}

bool Criterion::passes(std::initializer_list<std::string_view> fields) const {
    switch (m_kind) {
    case Kind::PassAll:
        return true;
    case Kind::PassNone:
        return false;
    case Kind::Needles:
        break;
    }
    // One buffer per thread for the upper-cased field, so that a record costs no allocation.
    thread_local std::string upper;
    return std::any_of(fields.begin(), fields.end(), [&](std::string_view field) {
        upper.resize(field.size());
        copyUpperCased(upper.data(), field.data(), field.size());
        return std::any_of(m_searchers.begin(), m_searchers.end(),
                           [&](const SubstringSearcher& needle) { return needle.find(upper) != std::string::npos; });
    });
}

FilterRule::FilterRule(const FilterQuery& query, const std::vector<std::string>& genreKeys) {
    if (query.startupPreset)
        m_publisher = needleCriterion("VORIVE");
    else if (!query.publisher)
        m_publisher = Criterion(Criterion::Kind::PassNone);
    else if (*query.publisher != allPublishersText() && *query.publisher != choosePublisherText())
        m_publisher = needleCriterion(upperCased(*query.publisher));

    if (!query.text)
        m_text = Criterion(Criterion::Kind::PassNone);
    else if (!query.text->empty())
        m_text = needleCriterion(upperCased(*query.text));

    if (query.genreTicked.empty() || !query.genreTicked[0]) {
        std::vector<std::string> needles;
        const std::size_t items = std::min(query.genreTicked.size(), genreKeys.size());
        for (std::size_t k = 0; k < items; ++k)
            if (query.genreTicked[k] && findable(genreKeys[k]))
                needles.push_back(genreKeys[k]);
        m_genre = needles.empty() ? Criterion(Criterion::Kind::PassNone)
                                  : Criterion(Criterion::Kind::Needles, std::move(needles));
    }
}

bool FilterRule::passes(const Catalogue& catalogue, std::uint32_t record) const {
    std::string_view fields[Creator + 1];
    splitFirstFields(catalogue.line(record), fields, Creator + 1);
    return m_publisher.passes({fields[Vendor]}) &&
           m_text.passes({fields[RusName], fields[EngName], fields[LongDesc], fields[Creator]}) &&
           m_genre.passes({fields[Genre]});
}

bool FilterRule::passesNone() const {
    return m_publisher.kind() == Criterion::Kind::PassNone || m_text.kind() == Criterion::Kind::PassNone ||
           m_genre.kind() == Criterion::Kind::PassNone;
}

DiscFilter::DiscFilter(const Catalogue& catalogue)
    : m_text(catalogue, catalogue.searchedText() ? &catalogue.searchedText()->text : nullptr)
    , m_vendor(catalogue, catalogue.searchedText() ? &catalogue.searchedText()->vendor : nullptr)
    , m_genre(catalogue, catalogue.searchedText() ? &catalogue.searchedText()->genre : nullptr) {}

DiscFilter::~DiscFilter() = default;

Positions DiscFilter::matches(const FilterQuery& query, const std::vector<std::string>& genreKeys) const {
    const FilterRule rule(query, genreKeys);
    Positions results;
    const Criterion* criteria[] = {&rule.publisher(), &rule.genre(), &rule.text()};
    for (const Criterion* criterion : criteria)
        if (criterion->kind() == Criterion::Kind::PassNone)
            return results;

    // The cheap fields go first: their scans are short, and a narrow publisher or genre spares
    // the long text scan all but a few records.
    bool narrowed = false;
    for (const Criterion* criterion : criteria) {
        if (criterion->kind() != Criterion::Kind::Needles)
            continue;
        const PackedFields& fields = criterion == &rule.publisher() ? m_vendor
                                     : criterion == &rule.genre()   ? m_genre
                                                                    : m_text;
        const auto& searchers = criterion->searchers();
        if (!narrowed) {
            fields.findAll(searchers, results);
            narrowed = true;
        } else {
            Positions kept;
            fields.findAmong(searchers, results, kept);
            results = std::move(kept);
        }
    }
    if (!narrowed) {
        results.resize(m_vendor.recordCount());
        std::iota(results.begin(), results.end(), std::uint32_t{0});
    }
    return results;
}

SharedPositions DiscFilter::run(const FilterQuery& query, const std::vector<std::string>& genreKeys) {
    if (!query.text)
        return std::make_shared<const Positions>(matches(query, genreKeys));
    FilterQuery others = query;
    others.text.reset();
    if (!(others == m_chainQuery) || genreKeys != m_chainKeys) {
        m_chain.clear();
        m_chainQuery = std::move(others);
        m_chainKeys = genreKeys;
    }
    std::string key = upperCased(*query.text);
    for (const Remembered& remembered : m_chain)
        if (remembered.key == key)
            return remembered.results;

    // Every record that holds the new text holds each text it contains, so the longest such
    // remembered text has already found all the candidates. A look at each candidate reads its
    // fields whole, one at a time on each core, where one straight scan of the buffer runs at
    // the memory's pace; measured on a million records, the look wins only below an eighth of
    // the catalogue.
    const Remembered* base = nullptr;
    for (const Remembered& remembered : m_chain)
        if (key.find(remembered.key) != std::string::npos && (!base || remembered.key.size() > base->key.size()))
            base = &remembered;
    const FilterRule rule(query, genreKeys);
    SharedPositions results;
    if (base && rule.text().kind() == Criterion::Kind::Needles && base->results->size() <= m_vendor.recordCount() / 8) {
        auto narrowed = std::make_shared<Positions>();
        m_text.findAmong(rule.text().searchers(), *base->results, *narrowed);
        results = std::move(narrowed);
    } else {
        results = std::make_shared<const Positions>(matches(query, genreKeys));
    }

    std::erase_if(m_chain, [&](const Remembered& remembered) { return key.find(remembered.key) == std::string::npos; });
    if (m_chain.size() == kRememberedTexts)
        m_chain.erase(m_chain.begin());
    m_chain.push_back({std::move(key), results});
    return results;
}

std::vector<std::uint32_t> findRecordsOnce(const Catalogue& catalogue, const FilterRule& rule) {
    std::vector<std::uint32_t> found;
    if (rule.passesNone())
        return found;
    const std::uint32_t count = catalogue.recordCount();
    runInParts(
        count,
        [&](std::size_t first, std::size_t last, std::vector<std::uint32_t>& part) {
            for (auto r = static_cast<std::uint32_t>(first); r < last; ++r)
                if (rule.passes(catalogue, r))
                    part.push_back(r);
        },
        found);

    // Only the records found are put in title order; equal titles keep their file order.
    std::vector<std::pair<std::string_view, std::uint32_t>> titled;
    titled.reserve(found.size());
    for (std::uint32_t r : found)
        titled.emplace_back(catalogue.field(r, RusName), r);
    std::stable_sort(titled.begin(), titled.end(),
                     [](const auto& a, const auto& b) { return titleLess(a.first, b.first); });
    for (std::size_t k = 0; k < titled.size(); ++k)
        found[k] = titled[k].second;
    return found;
}

std::vector<std::uint32_t> titlePositions(const Catalogue& catalogue, const std::vector<std::uint32_t>& records) {
    // A record comes before the found record k when its title is less, or equal and earlier in
    // the file; counting, for every record, the first found record it comes before gives each
    // found record its place without ordering the rest.
    const auto before = [&](std::string_view title, std::uint32_t record, std::size_t k) {
        const std::string_view other = catalogue.field(records[k], RusName);
        return titleLess(title, other) || (!titleLess(other, title) && record < records[k]);
    };
    std::vector<std::uint32_t> counts(records.size() + 1, 0);
    for (std::uint32_t r = 0; r < catalogue.recordCount(); ++r) {
        const std::string_view title = catalogue.field(r, RusName);
        std::size_t low = 0, high = records.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (before(title, r, middle))
                high = middle;
            else
                low = middle + 1;
        }
        ++counts[low];
    }
    std::vector<std::uint32_t> positions(records.size());
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < records.size(); ++k)
        positions[k] = total += counts[k];
    return positions;
}

} // namespace tamvelor
