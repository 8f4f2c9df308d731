/*
 * Answers for one line of the result list by asking the view and its model at each call, keeping
 * only a pointer to the view and a line number. Name, rectangle and state pass through isValid()
 * first, so a line whose view is gone or whose number is past the end answers empty or invisible.
 */
#include "ui/accessibility/result_line_accessible.h"

#include "ui/widgets/result_list_view.h"

#include <QWidget>

namespace tamvelor {

ResultLineAccessible::ResultLineAccessible(ResultListView* view, int line)
    : m_view(view)
    , m_line(line) {}

// Only the upper end is checked: ResultListAccessible::child makes no line with a negative number.
bool ResultLineAccessible::isValid() const {
    return m_view && m_line < m_view->lineCount();
}

QObject* ResultLineAccessible::object() const {
    // A line is no QObject of its own; it is reached through its parent and its number.
    return nullptr;
}

QWindow* ResultLineAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ResultLineAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QAccessibleInterface* ResultLineAccessible::child(int) const {
    return nullptr;
}

int ResultLineAccessible::childCount() const {
    return 0;
}

int ResultLineAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* ResultLineAccessible::childAt(int, int) const {
    return nullptr;
}

QString ResultLineAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid())
        return {};
    return m_view->model()->index(m_line, 0, m_view->rootIndex()).data(Qt::DisplayRole).toString();
}

void ResultLineAccessible::setText(QAccessible::Text, const QString&) {}

QRect ResultLineAccessible::rect() const {
    if (!isValid())
        return {};
    // visualRect() counts from the viewport's corner, so the corner is mapped to the screen while
    // the size stays.
    const QRect shown = m_view->visualRect(m_view->model()->index(m_line, 0, m_view->rootIndex()));
    return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::Role ResultLineAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State ResultLineAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    const QModelIndex index = m_view->model()->index(m_line, 0, m_view->rootIndex());
    state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
    state.focused = m_view->hasFocus() && m_view->currentIndex() == index;
    const QRect shown = m_view->visualRect(index);
    // A line partly in sight is not offscreen: in a viewport 200 pixels high, one starting at 190
    // is shown, one at 200 is not.
    if (!m_view->viewport()->rect().intersects(shown))
        state.offscreen = true;
    return state;
}

} // namespace tamvelor
