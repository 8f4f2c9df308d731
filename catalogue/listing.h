#pragma once

// The hidden listing: a table of five text columns over the catalogue. It is never shown;
// it matters because every change of its row count announces its first record row, and the
// window answers by showing that record.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tamvelor {

class Catalogue;
class IdIndex;

// Catalogue positions in title order, shared by whoever shows them, so that a million results
// are never copied.
using Positions = std::vector<std::uint32_t>;
using SharedPositions = std::shared_ptr<const Positions>;

class Listing {
public:
    static constexpr int kColumnCount = 5;
    // Column titles, in Windows-1251.
    static const std::array<std::string_view, kColumnCount>& columnTitles();

    // Called with column 0 and row 1 after every change of the row count, before the
    // change returns.
    using SelectCell = std::function<void(int column, std::size_t row)>;

    Listing();

    void attach(const Catalogue* catalogue) { m_catalogue = catalogue; }
    void onSelectCell(SelectCell handler) { m_selectCell = std::move(handler); }

    std::size_t rowCount() const { return m_rowCount; }
    void setRowCount(std::size_t count);

    // Row 0 holds the column titles once they are written; record rows hold a position.
    void writeTitles() { m_titlesWritten = true; }
    void writeRow(std::size_t row, std::uint32_t position);
    void clearRow(std::size_t row);
    // Rows 1 to K name these K positions (rows past the row count are left out) and the rows
    // after them none.
    void writeRows(SharedPositions positions);
    // Row p + 1 names position p, for every record.
    void writeAllRecords();

    // StockId, RusName, EngName, Genre and NumCD of the row's record; empty when never written.
    std::string_view cell(std::size_t row, int column) const;
    // The record a row names, which a cleared or never written row does not.
    std::optional<std::uint32_t> rowPosition(std::size_t row) const;

private:
    static constexpr std::int64_t kEmptyRow = -1;
    const Catalogue* m_catalogue = nullptr;
    std::size_t m_rowCount = 2;
    // Rows 1 to m_sourceEnd - 1 name what the last bulk write gave them: a shared list, or all
    // records when there is none; a shorter row count cuts that stretch for good.
    SharedPositions m_source;
    std::size_t m_sourceEnd = 0;
    // Rows written or cleared one at a time since.
    std::map<std::size_t, std::int64_t> m_written;
    bool m_titlesWritten = false;
    SelectCell m_selectCell;
};

// Fills the listing with every record in title order and builds the identifier index.
// The row count changes before the index exists, so that notification finds no record.
void fillGrid(const Catalogue& catalogue, Listing& listing, IdIndex& index);

} // namespace tamvelor
