#pragma once

// The catalogue checker: everything the format forgives without a word, told line by line,
// so that whoever prepares bdcd.txt hears of it before the file reaches the shop's PCs.

#include "catalogue/catalogue.h"
#include "search/vocabulary.h"
#include "tools/cat/input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor::cat {

enum class FindingKind {
    SeparatorCount,      // not twelve separators, or an empty line
    StrayCarriageReturn, // a CR that breaks a field and moves the later ones up
    NulByte,             // the rest of the record is lost
    TrailingBytes,       // text after the last LF forms no record
    EmptyTitles,         // RusName and EngName both empty: an empty result line
    StockIdNotNumber,    // its value is 0
    StockIdCollision,    // several lines share one value, though each still shows its own disc
    ByteOrderMark,
    Utf16Text,      // the whole file is UTF-16: told once, and nothing else
    Utf8Text,       // valid UTF-8 where Windows-1251 is expected
    Byte98,         // the one byte with no character in the code page
    GenreNotFound,  // no genre item finds the disc
    VendorNotFound, // no publisher item finds the disc
    SplitRecord,    // a line break inside a field split one record over several lines
    PriceNotNumber, // the window shows it as it stands, before " руб."
    NumCdNotNumber,
    TitleBlanks,       // blanks at the start or end of a title
    DuplicateTitle,    // several lines with the same RusName and EngName
    LossyQuestionMark, // a '?' where a conversion to Windows-1251 lost a character
    UnusedCover,       // a picture in covers/ that no disc's StockId names
    HiddenCover,       // a picture the window never shows: its extension's spelling, or another comes first
    MissingCover,      // (check --covers) a disc without a picture
    SpreadsheetTable,  // a shop's table saved as CSV, told by its header row
};

// The kind's name in --json output: lower case, words joined by '-'.
std::string_view kindName(FindingKind kind);

// No field: the finding is about the line or the file.
inline constexpr int kNoField = -1;

struct Finding {
    std::size_t line; // 1-based; every LF ends a line, as every LF ends a record
    FindingKind kind;
    std::string message;  // Russian, UTF-8
    int field = kNoField; // the field it is about, by its index in the record
    std::string file{};   // a finding about another file than the catalogue (line 0): its path
};

// A field's name as the code knows it: "Field0", "StockId", ..., "Field12", then "поле №13" on.
std::string fieldName(int index);

struct CheckReport {
    std::uint32_t recordCount = 0;
    std::vector<Finding> findings; // ordered by line
};

// Checks a catalogue file as it is read, line by line, without keeping it.
CheckReport checkInput(InputReader& input, const ItemList& genres, const ItemList& publishers);

// Checks a whole catalogue file through the catalogue loaded from it. `genres` and `publishers` are the item lists in
// use (built-in or from the vocabulary files).
CheckReport checkCatalogue(const Catalogue& catalogue, const ItemList& genres, const ItemList& publishers);

} // namespace tamvelor::cat
