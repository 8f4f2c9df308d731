#include "listing.h"

#include "catalogue.h"
#include "fields.h"
#include "stock_id.h"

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

Listing::Listing()
    : m_rows(2, kEmptyRow) {}

void Listing::setRowCount(std::size_t count) {
    if (count == m_rows.size())
        return;
    m_rows.resize(count, kEmptyRow);
    if (m_selectCell)
        m_selectCell(0, 1);
}

void Listing::writeRow(std::size_t row, std::uint32_t position) {
    if (row > 0 && row < m_rows.size())
        m_rows[row] = position;
}

void Listing::clearRow(std::size_t row) {
    if (row > 0 && row < m_rows.size())
        m_rows[row] = kEmptyRow;
}

std::optional<std::uint32_t> Listing::rowPosition(std::size_t row) const {
    if (row == 0 || row >= m_rows.size() || m_rows[row] == kEmptyRow || !m_catalogue)
        return std::nullopt;
    return static_cast<std::uint32_t>(m_rows[row]);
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
    listing.setRowCount(std::size_t{catalogue.recordCount()} + 1);
    index.build(catalogue);
    for (std::uint32_t p = 0; p < catalogue.recordCount(); ++p)
        listing.writeRow(std::size_t{p} + 1, p);
}

} // namespace tamvelor
