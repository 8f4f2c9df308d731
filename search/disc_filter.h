#pragma once

// The disc filter: which records pass the publisher, text and genre criteria, in title order.
// A pure function of the catalogue and the query; the window and the command line both run it.

#include "catalogue/catalogue.h"
#include "catalogue/listing.h"
#include "search/packed_fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor {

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
};

class DiscFilter {
public:
    // Prepares upper-cased copies of the searched fields once, so no keystroke upper-cases a record.
    explicit DiscFilter(const Catalogue& catalogue);

    // Positions of the records that pass all three criteria, in title order.
    std::vector<std::uint32_t> matches(const FilterQuery& query, const std::vector<std::string>& genreKeys) const;

    // One full run with the listing protocol: row count N + 1 first, each result written to
    // its row, then row count K + 1 (or 2 and a cleared row 1 when nothing matched).
    std::vector<std::uint32_t> run(const FilterQuery& query, const std::vector<std::string>& genreKeys,
                                   Listing& listing) const;

private:
    // The searched fields, each criterion's own, prepared once per catalogue.
    PackedFields m_text;   // RusName, EngName, LongDesc, Creator
    PackedFields m_vendor; // Vendor
    PackedFields m_genre;  // Genre
};

// The text of a result line: RusName, or EngName when RusName is empty.
std::string_view resultLine(const Catalogue& catalogue, std::uint32_t position);

} // namespace tamvelor
