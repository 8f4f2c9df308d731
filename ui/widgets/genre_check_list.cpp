#include "ui/widgets/genre_check_list.h"

#include "ui/widgets/check_box_delegate.h"

#include <QScopedValueRollback>

namespace tamvelor {

GenreCheckList::GenreCheckList(int columns, int itemHeight, QWidget* parent)
    : QListWidget(parent)
    , m_columns(columns)
    , m_itemHeight(itemHeight) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CheckBoxDelegate(this));
    updateGrid();
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_programIsSetting)
            emit clickCheck(row(item));
    });
}

void GenreCheckList::setItems(const QStringList& items) {
    const QScopedValueRollback guard(m_programIsSetting, true);
    clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Gives every new item the size of a grid cell.
    updateGrid();
}

bool GenreCheckList::isChecked(int index) const {
    const QListWidgetItem* found = item(index);
    return found && found->checkState() == Qt::Checked;
}

void GenreCheckList::setChecked(int index, bool checked) {
    const QScopedValueRollback guard(m_programIsSetting, true);
    if (QListWidgetItem* found = item(index))
        found->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> GenreCheckList::checkStates() const {
    std::vector<bool> states(static_cast<std::size_t>(count()));
    for (int k = 0; k < count(); ++k)
        states[static_cast<std::size_t>(k)] = isChecked(k);
    return states;
}

void GenreCheckList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateGrid();
}

// Each column takes an equal share of the list's width. A column holds as many items as its
// height has room for; only items beyond the visible columns bring the horizontal scroll bar,
// which Qt would otherwise keep room for at the bottom of every column.
void GenreCheckList::updateGrid() {
    const QSize cell(qMax(1, width() / m_columns), m_itemHeight);
    setGridSize(cell);
    const int fitting = m_columns * (height() / m_itemHeight);
    setHorizontalScrollBarPolicy(count() > fitting ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QScopedValueRollback guard(m_programIsSetting, true);
    for (int k = 0; k < count(); ++k)
        item(k)->setSizeHint(cell);
}

} // namespace tamvelor
