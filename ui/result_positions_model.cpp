#include "ui/result_positions_model.h"

#include "search/disc_filter.h"
#include "ui/edge_text.h"

namespace tamvelor {

ResultPositionsModel::ResultPositionsModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractListModel(parent)
    , m_catalogue(catalogue) {}

int ResultPositionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_positions->size());
}

QVariant ResultPositionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(resultLine(m_catalogue, positionAt(index.row())));
    return {};
}

void ResultPositionsModel::setPositions(SharedPositions positions) {
    beginResetModel();
    m_positions = positions ? std::move(positions) : std::make_shared<const Positions>();
    endResetModel();
}

} // namespace tamvelor
