/*
 * The item is painted twice: first whole by the base class with its focus state cleared, then its
 * check indicator again on top, from a copy of the option whose palette is forced to black on
 * white.
 */
#include "ui/widgets/check_box_delegate.h"

#include <QApplication>
#include <QPainter>

namespace tamvelor {

// The list draws its own focus mark; the style's dotted one is too faint on mauve.
void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem unfocused = option;
    unfocused.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, unfocused, index);
    QStyleOptionViewItem item = unfocused;
    // The style works out the indicator's rectangle from the item's own data, which this call
    // fills in.
    initStyleOption(&item, index);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    QStyleOptionViewItem box = item;
    box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, view);
    box.palette.setColor(QPalette::Base, Qt::white);
    box.palette.setColor(QPalette::Text, Qt::black);
    box.palette.setColor(QPalette::Window, Qt::white);
    box.palette.setColor(QPalette::WindowText, Qt::black);
    // With every tick state cleared first, exactly one is set below; a partly checked item is
    // drawn unticked.
    box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_Selected);
    box.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view);
}

} // namespace tamvelor
