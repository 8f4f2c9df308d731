#pragma once

// The catalogue's line format: thirteen fields joined by the two-byte separator "&&".

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace tamvelor {

enum FieldIndex : int {
    Field0 = 0,
    StockId = 1,
    RusName = 2,
    EngName = 3,
    Genre = 4,
    ShortDesc = 5,
    LongDesc = 6,
    SysReq = 7,
    NumCD = 8,
    Price = 9,
    Vendor = 10,
    Creator = 11,
    Field12 = 12,
};

// The fields' names, by index, as the checker and the documentation spell them.
inline constexpr std::array<std::string_view, Field12 + 1> kFieldNames = {
    "Field0", "StockId", "RusName", "EngName", "Genre",   "ShortDesc", "LongDesc",
    "SysReq", "NumCD",   "Price",   "Vendor",  "Creator", "Field12",
};

// Fields 0 to 11 always exist unless a NUL byte cut the record short.
inline constexpr int kRequiredFields = 12;
inline constexpr int kSeparatorsPerRecord = 12;

// Separators as the split takes them: from the left, without overlap, so "&&&" holds one.
// Counts all of them, the ones past the twelfth that break nothing included.
std::size_t countSeparators(std::string_view record);

// Splits one record's text (its bytes without the ending LF) and appends the fields to `out`.
// Every field is a view into `record`: a field is always a contiguous run of the line's bytes.
//
// The first twelve separators from the left become field breaks; each missing one puts a break
// in front of the line. A CR breaks a field too, and a CR directly before a separator merges
// with it into one break. A NUL ends the record: nothing after it becomes a field.
void splitFields(std::string_view record, std::vector<std::string_view>& out);

// The same split, keeping only the first `count` fields: fields 0..count-1 go to `out`, the
// ones the record lacks as empty texts. Returns how many of them the record has.
int splitFirstFields(std::string_view record, std::string_view* out, int count);

// What one pass over a record's text finds: the separators that break fields, how many there are
// in all, the first CR and NUL (which break and end fields), and whether any byte lies outside
// ASCII. A reader that needs these besides the fields takes them from here instead of crossing
// the line once for each.
struct LineScan {
    static constexpr std::size_t npos = std::string_view::npos;
    std::array<std::size_t, kSeparatorsPerRecord> separatorAt{};
    int breakingSeparators = 0; // the first twelve, or fewer
    std::size_t separators = 0; // as countSeparators counts them
    std::size_t firstCr = npos;
    std::size_t firstNul = npos;
    bool highBytes = false;
};
LineScan scanLine(std::string_view record);

// splitFirstFields from a scan of the same record, which it does not cross again for
// separators.
int splitFirstFields(std::string_view record, const LineScan& scan, std::string_view* out, int count);

// One field of the split; empty when the record lacks it.
std::string_view fieldOf(std::string_view record, int index);

} // namespace tamvelor
