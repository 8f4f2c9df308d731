#pragma once

// The disc filter: which records pass the publisher, text and genre criteria, in title order.
// FilterRule states the rule one record at a time; DiscFilter answers it for every record at
// once over upper-cased copies of the searched fields. The window and the command line both
// run it.

#include "catalogue/catalogue.h"
#include "search/packed_fields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor {

// Results shared by whoever shows them, so that a million of them are never copied.
using SharedPositions = std::shared_ptr<const Positions>;

// The two publisher texts that mean "no publisher criterion", compared byte for byte.
std::string_view allPublishersText();   // "Все издатели"
std::string_view choosePublisherText(); // "Выберите издателя", the publisher box's first text

struct FilterQuery {
    // Windows-1251 text as the user typed or chose it; no value when the user's text holds a
    // character the code page cannot encode, which then matches no record.
    std::optional<std::string> publisher;
    std::optional<std::string> text;
    // One entry per genre item; item 0 ticked switches the genre criterion off.
    std::vector<bool> genreTicked;
    // The start-up run: publisher is ignored, records whose Vendor holds VORIVE in any case pass.
    bool startupPreset = false;

    bool operator==(const FilterQuery&) const = default;
};

// What one criterion asks of a record's fields: nothing, the impossible, or that one of them
// holds one of some needles (upper-cased; a field holds a needle in any letter case).
//
// Built whole and never changed. It moves but is not copied: its searchers view its own needles,
// which a move leaves where they are (the vector hands over its buffer) and a copy would not.
class Criterion {
public:
    enum class Kind { PassAll, PassNone, Needles };

    Criterion() = default;
    // Needles only with Kind::Needles.
    explicit Criterion(Kind kind, std::vector<std::string> needles = {});
    Criterion(Criterion&&) = default;
    Criterion& operator=(Criterion&&) = default;
    Criterion(const Criterion&) = delete;
    Criterion& operator=(const Criterion&) = delete;

    Kind kind() const { return m_kind; }
    // The needles prepared for searching.
    const std::vector<SubstringSearcher>& searchers() const { return m_searchers; }

    bool passes(std::initializer_list<std::string_view> fields) const;

private:
    Kind m_kind = Kind::PassAll;
    std::vector<std::string> m_needles;
    std::vector<SubstringSearcher> m_searchers; // viewing m_needles
};

class FilterRule {
public:
    FilterRule(const FilterQuery& query, const std::vector<std::string>& genreKeys);
    // The criteria's searchers point into their own needles.
    FilterRule(const FilterRule&) = delete;
    FilterRule& operator=(const FilterRule&) = delete;

    // Publisher: the start-up preset looks for VORIVE whatever the box says; the two texts of
    // no choice ask nothing; any other text must stand in Vendor.
    const Criterion& publisher() const { return m_publisher; }
    // Text: an empty search text asks nothing, unlike an empty publisher text; any other must
    // stand in RusName, EngName, LongDesc or Creator.
    const Criterion& text() const { return m_text; }
    // Genre: the all-genres item switches the criterion off whatever else is ticked; otherwise
    // any ticked item whose key stands in Genre lets the record through.
    const Criterion& genre() const { return m_genre; }

    bool passes(const Catalogue& catalogue, std::uint32_t record) const;
    // Whether no record can pass, whatever the catalogue.
    bool passesNone() const;

private:
    Criterion m_publisher;
    Criterion m_text;
    Criterion m_genre;
};

class DiscFilter {
public:
    // Searches the upper-cased copies of the searched fields that the catalogue filled while it
    // loaded, so that no keystroke upper-cases a record or waits for a buffer. The catalogue must
    // outlive the filter; one loaded without a title order gives no results.
    explicit DiscFilter(const Catalogue& catalogue);
    ~DiscFilter();
    DiscFilter(const DiscFilter&) = delete;
    DiscFilter& operator=(const DiscFilter&) = delete;

    // Positions of the records that pass all three criteria, in title order.
    Positions matches(const FilterQuery& query, const std::vector<std::string>& genreKeys) const;

    // The same positions as matches(), for one run of a search that the user types on. Runs
    // that differ only in their search text remember their results: a text that holds an
    // earlier one searches only that one's results, and an earlier text comes back without a
    // search.
    SharedPositions run(const FilterQuery& query, const std::vector<std::string>& genreKeys);

private:
    // The searched fields, each criterion's own, as the catalogue prepared them.
    PackedFields m_text;   // RusName, EngName, LongDesc, Creator
    PackedFields m_vendor; // Vendor
    PackedFields m_genre;  // Genre

    // The results of the texts typed since the other criteria last changed; each text of the
    // chain is held in the next.
    struct Remembered {
        std::string key; // the search text upper-cased
        SharedPositions results;
    };
    FilterQuery m_chainQuery; // its text left out
    std::vector<std::string> m_chainKeys;
    std::vector<Remembered> m_chain;
};

// The command line's one-shot search: every record read once against the rule, on every core,
// with no search buffers and no title order of all records. The record numbers of the records
// that pass, in title order.
std::vector<std::uint32_t> findRecordsOnce(const Catalogue& catalogue, const FilterRule& rule);

// The positions in the title order of all records that `records` (in title order) would have.
std::vector<std::uint32_t> titlePositions(const Catalogue& catalogue, const std::vector<std::uint32_t>& records);

} // namespace tamvelor
