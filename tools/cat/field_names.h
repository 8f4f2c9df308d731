#pragma once

// The names by which a header cell of a shop's table names a catalogue field: the code's name,
// the README's name and the Russian name (the one export writes). Case and surrounding blanks
// do not count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor::cat {

struct FieldNames {
    const char* code;    // as the code and check's findings name it
    const char* readme;  // as the README's catalogue line names it
    const char* russian; // UTF-8; the header export writes
};

// The column of a disc's picture, which import copies to covers/: named in the same table, though
// no field of the catalogue.
inline constexpr int kCoverColumn = 13;

// By field index, 0 to 12, and kCoverColumn.
const FieldNames& fieldNames(int field);

// The field (or kCoverColumn) a header cell names; `cell` is UTF-8 or Windows-1251 as `cp1251` says.
std::optional<int> fieldNamedBy(std::string_view cell, bool cp1251);

// For each cell of a table's first row, the field (or kCoverColumn) it names, or -1.
std::vector<int> fieldsNamedBy(const std::vector<std::string>& cells, bool cp1251);

// A table's first row is its header when two of its cells or more name a field; with fewer it is
// the first row of data, the columns then in field order.
bool namesAHeader(const std::vector<int>& named);

} // namespace tamvelor::cat
