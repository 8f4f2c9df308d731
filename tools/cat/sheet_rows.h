#pragma once

// What every reader of a shop's table hands on: its rows one by one, each as the texts of its
// cells from the first column on. Readers know nothing of the catalogue; the import turns rows
// into records.

#include "tools/cat/input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvelor::cat {

// How a reader's cell texts are written: spreadsheets and Unicode text give UTF-8, a CSV file
// in Windows-1251 gives its own bytes, which the catalogue takes as they are.
enum class CellText { Utf8, Cp1251 };

class RowSink {
public:
    virtual ~RowSink() = default;
    // Told once, before the first row.
    virtual void cellText(CellText) {}
    // `number` is the row as the spreadsheet numbers it, from 1; `cells` may be taken apart.
    virtual void row(std::uint64_t number, std::vector<std::string>& cells) = 0;
};

// A source that cannot be read as a table: what is wrong and where, in Russian. Like a missing
// file it ends the command with exit status 2, and nothing is written.
using TableError = InputError;

// The longest cell any reader takes: a catalogue field of a megabyte is no disc's description
// but a quote that closes far too late or a file that is no table.
inline constexpr std::size_t kMaxCellBytes = 1u << 20;

} // namespace tamvelor::cat
