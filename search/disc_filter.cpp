#include "disc_filter.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"

#include <algorithm>
#include <numeric>

namespace tamvelor {
namespace {

// What one criterion asks of a record: nothing, the impossible, or one of some needles held in
// its fields.
struct Criterion {
    enum class Kind { PassAll, PassNone, Needles };
    Kind kind = Kind::PassAll;
    const PackedFields* fields = nullptr;
    std::vector<SubstringSearcher> needles;

    static Criterion passAll() { return {}; }
    static Criterion passNone() { return {Kind::PassNone, nullptr, {}}; }
};

// No field holds an LF, CR or NUL, so a needle with one of them is in no record; an empty
// needle is contained in nothing by definition.
bool findable(std::string_view needle) {
    return !needle.empty() && needle.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

Criterion needleIn(const PackedFields& fields, std::string_view needle) {
    if (!findable(needle))
        return Criterion::passNone();
    return {Criterion::Kind::Needles, &fields, {SubstringSearcher(needle)}};
}

} // namespace

std::string_view allPublishersText() {
    static const std::string text = utf8ToCp1251("Все издатели").value();
    return text;
}

std::string_view choosePublisherText() {
    static const std::string text = utf8ToCp1251("Выберите издателя").value();
    return text;
}

DiscFilter::DiscFilter(const Catalogue& catalogue)
    : m_text(catalogue, {RusName, EngName, LongDesc, Creator})
    , m_vendor(catalogue, {Vendor})
    , m_genre(catalogue, {Genre}) {}

std::vector<std::uint32_t> DiscFilter::matches(const FilterQuery& query,
                                               const std::vector<std::string>& genreKeys) const {
    std::vector<std::uint32_t> results;

    // Publisher. The start-up preset looks for one publisher whatever the box says.
    std::string publisherNeedle;
    Criterion publisher;
    if (query.startupPreset) {
        publisher = needleIn(m_vendor, "VORIVE");
    } else if (!query.publisher) {
        publisher = Criterion::passNone();
    } else if (*query.publisher == allPublishersText() || *query.publisher == choosePublisherText()) {
        publisher = Criterion::passAll();
    } else {
        publisherNeedle = upperCased(*query.publisher);
        publisher = needleIn(m_vendor, publisherNeedle);
    }

    // Text: an empty search text asks nothing, unlike an empty publisher text.
    std::string textNeedle;
    Criterion text;
    if (!query.text) {
        text = Criterion::passNone();
    } else if (!query.text->empty()) {
        textNeedle = upperCased(*query.text);
        text = needleIn(m_text, textNeedle);
    }

    // Genre: the all-genres item switches the criterion off whatever else is ticked; otherwise
    // any ticked item whose key stands in the record's genre lets it through.
    Criterion genre;
    if (query.genreTicked.empty() || !query.genreTicked[0]) {
        genre = {Criterion::Kind::Needles, &m_genre, {}};
        const std::size_t items = std::min(query.genreTicked.size(), genreKeys.size());
        for (std::size_t k = 0; k < items; ++k)
            if (query.genreTicked[k] && findable(genreKeys[k]))
                genre.needles.emplace_back(genreKeys[k]);
        if (genre.needles.empty())
            genre = Criterion::passNone();
    }

    // The cheap fields go first: their scans are short, and a narrow publisher or genre spares
    // the long text scan all but a few records.
    const Criterion* criteria[] = {&publisher, &genre, &text};
    for (const Criterion* criterion : criteria)
        if (criterion->kind == Criterion::Kind::PassNone)
            return results;

    bool narrowed = false;
    for (const Criterion* criterion : criteria) {
        if (criterion->kind != Criterion::Kind::Needles)
            continue;
        if (!narrowed) {
            criterion->fields->findAll(criterion->needles, results);
            narrowed = true;
        } else {
            std::erase_if(results, [criterion](std::uint32_t position) {
                return !criterion->fields->holdsAny(position, criterion->needles);
            });
        }
    }
    if (!narrowed) {
        results.resize(m_text.recordCount());
        std::iota(results.begin(), results.end(), std::uint32_t{0});
    }
    return results;
}

std::vector<std::uint32_t> DiscFilter::run(const FilterQuery& query, const std::vector<std::string>& genreKeys,
                                           Listing& listing) const {
    // The first setting shows the record that the previous run left in row 1; the last one,
    // after the rows are written, shows this run's first result.
    listing.setRowCount(std::size_t{m_text.recordCount()} + 1);
    auto results = matches(query, genreKeys);
    for (std::size_t k = 0; k < results.size(); ++k)
        listing.writeRow(k + 1, results[k]);
    if (!results.empty()) {
        listing.setRowCount(results.size() + 1);
    } else {
        // Cleared only after the notification, which therefore still names the earlier row 1.
        listing.setRowCount(2);
        listing.clearRow(1);
    }
    return results;
}

std::string_view resultLine(const Catalogue& catalogue, std::uint32_t position) {
    const std::string_view rusName = catalogue.fieldAt(position, RusName);
    return rusName.empty() ? catalogue.fieldAt(position, EngName) : rusName;
}

} // namespace tamvelor
