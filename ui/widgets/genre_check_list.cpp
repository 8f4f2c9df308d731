#include "ui/widgets/genre_check_list.h"

#include "ui/accessibility/item_list_accessible.h"
#include "ui/widgets/check_box_delegate.h"

#include <QPainter>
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
        const int line = row(item);
        const bool ticked = item->checkState() == Qt::Checked;
        const auto told = static_cast<std::size_t>(line);
        if (told >= m_toldChecks.size() || m_toldChecks[told] == ticked)
            return;
        m_toldChecks[told] = ticked;
        notifyLineChecked(this, line);
        if (!m_programIsSetting)
            emit clickCheck(line);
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
    m_toldChecks.assign(static_cast<std::size_t>(count()), false);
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

// The item views' own focus and selection events are left out: a screen reader hears the item.
void GenreCheckList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        notifyLineFocused(this, current.row());
}

void GenreCheckList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : deselected.indexes())
        notifyLineSelected(this, index.row(), false);
    for (const QModelIndex& index : selected.indexes())
        notifyLineSelected(this, index.row(), true);
}

// Coming back to the list, a screen reader hears the current genre after the list itself.
void GenreCheckList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
    notifyCurrentLineWhenFocused(this);
}

void GenreCheckList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

// While the list holds the focus a frame in the window text's colour marks the current genre:
// it stands out from the list's mauve and from the selection alike.
void GenreCheckList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid())
        return;
    const QRect cell = visualRect(currentIndex()).adjusted(0, 0, -1, -1);
    if (!cell.isValid() || !viewport()->rect().intersects(cell))
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(cell);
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
