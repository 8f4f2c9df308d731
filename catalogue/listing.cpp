/*
 * Maps the rows of a grid to catalogue records and reads cell texts from the catalogue on demand.
 * Row 0 holds the titles, so records start at row 1. A row is looked up first among the single
 * rows written or cleared, then in the bulk source below m_sourceEnd: a shared position list or,
 * without one, the catalogue's own order. A bulk write replaces both layers.
 */
#include "listing.h"

#include "catalogue.h"
#include "fields.h"
#include "stock_id.h"

#include <algorithm>

namespace tamvelor {
namespace {

// A listing row shows these fields of its record, in this order.
constexpr std::array<int, Listing::kColumnCount> kRowFields = {StockId, RusName, EngName, Genre, NumCD};

} // namespace

const std::array<std::string_view, Listing::kColumnCount>& Listing::columnTitles() {
    // "#", "Русское название", "Английское название", "Тип игры", "Дисков"
    static const std::array<std::string_view, kColumnCount> titles = {
        "#",
        "\xD0\xF3\xF1\xF1\xEA\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5",
        "\xC0\xED\xE3\xEB\xE8\xE9\xF1\xEA\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5",
        "\xD2\xE8\xEF \xE8\xE3\xF0\xFB",
        "\xC4\xE8\xF1\xEA\xEE\xE2",
    };
    return titles;
}

Listing::Listing() = default;

void Listing::setRowCount(std::size_t count) {
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    // The end only drops here: going from 10 rows to 4 and back to 10 leaves rows 4 to 9 empty
    // until they are written again.
    m_sourceEnd = std::min(m_sourceEnd, count);
    m_written.erase(m_written.lower_bound(count), m_written.end());
    if (m_selectCell)
        m_selectCell(0, 1);
}

void Listing::writeRow(std::size_t row, std::uint32_t position) {
    if (row > 0 && row < m_rowCount)
        m_written[row] = position;
}

void Listing::clearRow(std::size_t row) {
    // Erasing the entry instead would let the bulk source show through again.
    if (row > 0 && row < m_rowCount)
        m_written[row] = kEmptyRow;
}

void Listing::writeRows(SharedPositions positions) {
    // Taken before the move empties the pointer, which must not be null. Three positions fill rows
    // 1 to 3, giving an end of 4.
    const std::size_t end = std::min(m_rowCount, positions->size() + 1);
    m_written.clear();
    m_source = std::move(positions);
    m_sourceEnd = end;
}

void Listing::writeAllRecords() {
    m_written.clear();
    m_source.reset();
    m_sourceEnd = m_catalogue ? std::min<std::size_t>(m_rowCount, std::size_t{m_catalogue->recordCount()} + 1) : 0;
}

std::optional<std::uint32_t> Listing::rowPosition(std::size_t row) const {
    if (row == 0 || row >= m_rowCount || !m_catalogue)
        return std::nullopt;
    if (const auto written = m_written.find(row); written != m_written.end()) {
        if (written->second == kEmptyRow)
            return std::nullopt;
        return static_cast<std::uint32_t>(written->second);
    }
    if (row >= m_sourceEnd)
        return std::nullopt;
    // With no list, row 5 shows position 4.
    return m_source ? (*m_source)[row - 1] : static_cast<std::uint32_t>(row - 1);
}

std::string_view Listing::cell(std::size_t row, int column) const {
    if (column < 0 || column >= kColumnCount)
        return {};
    if (row == 0)
        return m_titlesWritten ? columnTitles()[column] : std::string_view{};
    const auto position = rowPosition(row);
    return position ? m_catalogue->fieldAt(*position, kRowFields[column]) : std::string_view{};
}

void fillGrid(const Catalogue& catalogue, Listing& listing, IdIndex& index) {
    listing.attach(&catalogue);
    listing.writeTitles();
    // The row count must be set before writeAllRecords, which cuts its range to it.
    listing.setRowCount(std::size_t{catalogue.recordCount()} + 1);
    index.build(catalogue);
    listing.writeAllRecords();
}

} // namespace tamvelor
