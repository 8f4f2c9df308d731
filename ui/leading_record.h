#pragma once

// Which record the details show after loading and after each run of the filter.
//
// The record follows the results only when their count changes, counted the way the program
// always has: every run first counts the whole catalogue, then its own results, and a run with
// none counts one empty line. Each change of that count shows the record that leads at that
// moment, so that
// - a run after narrower results first shows the record that led those (a blank when none led);
// - a run with results then shows its first, unless it lists the whole catalogue;
// - a run with none shows again what led before it, and leaves nothing leading.
// A run that changes no count shows nothing: with one disc no run ever shows a record.

#include "search/disc_filter.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tamvelor {

class LeadingRecord {
public:
    // A position to show, -1 for the blank presentation, or nothing to show.
    using Shown = std::optional<std::int32_t>;

    // The catalogue of `recordCount` records is loaded; before it, nothing led.
    Shown afterLoading(std::uint32_t recordCount);
    // A run over that catalogue found `results`, in title order.
    Shown afterRun(const Positions& results, std::uint32_t recordCount);

private:
    // Whether counting `lines` changed the count; counting none drops the leading record.
    bool count(std::size_t lines);
    std::int32_t leading() const;

    std::size_t m_lines = 1;
    std::optional<std::uint32_t> m_leading;
};

} // namespace tamvelor
