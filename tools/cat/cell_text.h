#pragma once

// A cell's text as a catalogue field: Windows-1251, on one line, free of the separator. What the
// format cannot hold is mended here, and every mend is told.

#include "tools/cat/sheet_rows.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamvelor::cat {

struct CellMends {
    bool lineBreak = false;                                 // each line break became one blank
    bool separator = false;                                 // "&&" became "&"
    bool trailingAmp = false;                               // a last "&" would join the separator after the field
    bool nul = false;                                       // a NUL would end the record
    std::vector<char32_t> lacking;                          // characters Windows-1251 lacks
    std::vector<std::pair<char32_t, std::string>> replaced; // with --replace: what stands for each

    bool any() const { return lineBreak || separator || trailingAmp || nul || !lacking.empty() || !replaced.empty(); }
};

// The field a cell gives; `lastField` is the record's last (nothing follows it on the line).
// Characters Windows-1251 lacks go to `mends.lacking` and are left out, or with `replace`
// become their closest Windows-1251 form (by Unicode's compatibility decomposition), '?' where
// there is none.
// `field` is overwritten (its memory kept, so that a row's fields cost no allocation each).
void cellToField(std::string_view cell, CellText encoding, bool lastField, bool replace, CellMends& mends,
                 std::string& field);

// The messages for a cell's mends, each without the place.
std::vector<std::string> mendMessages(const CellMends& mends);

// "U+20BD"
std::string codePointName(char32_t codePoint);

} // namespace tamvelor::cat
