#pragma once

// The lines of the result list: one catalogue position per line, in title order. A line's text
// is decoded only when the list paints it, so a million results cost one vector of positions.
// The fields of the records painted or shown last are kept: finding a field crosses its whole
// record, and a record of megabytes was crossed again at every paint of its line and again when
// it was chosen.

#include "catalogue/catalogue.h"
#include "catalogue/record_fields.h"
#include "search/disc_filter.h"

#include <QAbstractListModel>
#include <QCache>

#include <cstdint>
#include <vector>

namespace tamvelor {

class ResultPositionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    ResultPositionsModel(const Catalogue& catalogue, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every line at once; views drop their selection and scroll back to the top.
    void setPositions(SharedPositions positions);
    // The catalogue position a line stands for.
    std::uint32_t positionAt(int line) const { return (*m_positions)[static_cast<std::size_t>(line)]; }
    // The fields of the record at a catalogue position, split once while they are kept.
    RecordFields fieldsAt(std::uint32_t position) const;
    // Drops the kept fields, which view the catalogue's bytes: before the catalogue is replaced.
    void forgetRecords() { m_records.clear(); }

private:
    const Catalogue& m_catalogue;
    SharedPositions m_positions = std::make_shared<const Positions>();
    mutable QCache<std::uint32_t, RecordFields> m_records{256}; // by position
};

} // namespace tamvelor
