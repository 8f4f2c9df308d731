#pragma once

#include <QStyledItemDelegate>

namespace tamvelor {

// The check boxes stand out as white squares with a black tick, whatever the list's colours.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tamvelor
