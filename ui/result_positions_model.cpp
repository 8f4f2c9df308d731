/*
 * Turns lines into titles on demand from a shared vector of catalogue positions. A line gives a
 * position, whose record is split on a cache miss and kept. The cache is keyed by position, not
 * line, so it stays valid when the results change.
 */
#include "ui/result_positions_model.h"

#include "catalogue/fields.h"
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
    if (role != Qt::DisplayRole)
        return {};
    // A result line shows the Russian title, or the English one when the record has none.
    const RecordFields fields = fieldsAt(positionAt(index.row()));
    return displayText(fields[RusName].empty() ? fields[EngName] : fields[RusName]);
}

RecordFields ResultPositionsModel::fieldsAt(std::uint32_t position) const {
    // Copied out, since the cache owns the entry and a later insert may evict it.
    if (const RecordFields* kept = m_records.object(position))
        return *kept;
    const RecordFields fields = recordFieldsAt(m_catalogue, position);
    m_records.insert(position, new RecordFields(fields));
    return fields;
}

void ResultPositionsModel::setPositions(SharedPositions positions) {
    beginResetModel();
    // Null becomes an empty vector, so rowCount() can dereference without a check.
    m_positions = positions ? std::move(positions) : std::make_shared<const Positions>();
    endResetModel();
}

} // namespace tamvelor
