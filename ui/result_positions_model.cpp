#include "ui/result_positions_model.h"

#include "catalogue/fields.h"
#include "ui/edge_text.h"

#include <algorithm>

namespace tamvelor {
namespace {

// A result line shows the Russian title, or the English one when the record has none.
std::string_view resultLine(const Catalogue& catalogue, std::uint32_t position) {
    const std::uint32_t record = catalogue.recordAt(position);
    const std::string_view rusName = catalogue.field(record, RusName);
    return rusName.empty() ? catalogue.field(record, EngName) : rusName;
}

} // namespace

ResultPositionsModel::ResultPositionsModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractListModel(parent)
    , m_catalogue(catalogue) {}

int ResultPositionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_positions->size());
}

QVariant ResultPositionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role != Qt::DisplayRole)
        return {};
    const std::uint32_t position = positionAt(index.row());
    if (const QString* kept = m_lineTexts.object(position))
        return *kept;
    QString text = displayText(resultLine(m_catalogue, position));
    const qsizetype cost = std::max<qsizetype>(text.size(), 1);
    m_lineTexts.insert(position, new QString(text), cost);
    return text;
}

void ResultPositionsModel::setPositions(SharedPositions positions) {
    beginResetModel();
    m_lineTexts.clear();
    m_positions = positions ? std::move(positions) : std::make_shared<const Positions>();
    endResetModel();
}

} // namespace tamvelor
