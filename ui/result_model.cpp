/*
 * Presents catalogue positions as a flat list, building a row's text only when a view asks for it.
 * New positions arrive inside a model reset, so views discard their old indexes.
 */
#include "ui/result_model.h"

#include "search/disc_filter.h"
#include "ui/edge_text.h"

#include <QSize>

namespace tamvelor {

ResultModel::ResultModel(const Catalogue& catalogue, int lineHeight, QObject* parent)
    : QAbstractListModel(parent)
    , m_catalogue(catalogue)
    , m_lineHeight(lineHeight) {}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_positions.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(resultLine(m_catalogue, positionAt(index.row())));
    case Qt::SizeHintRole:
        // The same for every row, so no text is decoded to measure one.
        return QSize(1, m_lineHeight);
    default:
        return {};
    }
}

void ResultModel::setPositions(std::vector<std::uint32_t> positions) {
    beginResetModel();
    m_positions = std::move(positions);
    endResetModel();
}

} // namespace tamvelor
