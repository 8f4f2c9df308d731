#include "ui/widgets/result_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace tamvelor {

ResultListView::ResultListView(int lineHeight, QWidget* parent)
    : QTableView(parent) {
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(lineHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}

// Qt makes the first line current when the list gains the focus, so that the first arrow key
// would go to the second line. With nothing selected the list keeps no current line, and the
// first arrow key selects the first.
void ResultListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (selectionModel() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

} // namespace tamvelor
