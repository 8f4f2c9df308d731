/*
 * Presents an item view as a list whose children are the model's rows, not the view's inner
 * widgets. Line interfaces are made on demand by child(), registered with Qt and remembered by row
 * in m_lines, which const methods also change. Each is checked against its row before it is handed
 * out again. The notify functions send events on the view with a row number as the child, which
 * child() turns back into a line.
 */
#include "ui/accessibility/item_list_accessible.h"

#include "ui/accessibility/item_line_accessible.h"
#include "ui/platform.h"
#include "ui/widgets/page_widget.h"

#include <QAbstractItemView>

namespace tamvelor {
namespace {

// Lines asked for before a stale one is looked for: a screen reader asks for a handful at a time.
constexpr std::size_t kLinesKept = 256;

} // namespace

ItemListAccessible::ItemListAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

// Registered lines belong to Qt's cache and would outlive the list, so each is deleted through its
// id.
ItemListAccessible::~ItemListAccessible() {
    for (const auto& [line, id] : m_lines)
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* ItemListAccessible::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

int ItemListAccessible::childCount() const {
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

void ItemListAccessible::dropStaleLines() const {
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        auto* line = static_cast<ItemLineAccessible*>(QAccessible::accessibleInterface(it->second));
        // A persistent index follows its row: if a row is inserted above row 3, the line kept
        // under 3 now says 4 and is dropped, though still valid.
        if (line && line->isValid() && line->line() == it->first) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = m_lines.erase(it);
    }
}

// A line whose row the model has replaced or moved is made anew, so nothing said about the old
// lines is said of the new ones.
QAccessibleInterface* ItemListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_lines.find(index); found != m_lines.end()) {
        auto* line = static_cast<ItemLineAccessible*>(QAccessible::accessibleInterface(found->second));
        if (line && line->isValid() && line->line() == index)
            return line;
        QAccessible::deleteAccessibleInterface(found->second);
        m_lines.erase(found);
    }
    // Only stale lines go, so the map may grow past 256 while all its lines are current.
    if (m_lines.size() >= kLinesKept)
        dropStaleLines();
    auto* line = new ItemLineAccessible(view(), view()->model()->index(index, 0, view()->rootIndex()));
    m_lines.emplace(index, QAccessible::registerAccessibleInterface(line));
    return line;
}

int ItemListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // These checks must come before the cast below: a child with no object whose parent is this
    // list is taken to be one of its lines.
    if (!child || child->object() || child->parent() != this)
        return -1;
    const auto* line = static_cast<const ItemLineAccessible*>(child);
    return line->isValid() && line->line() < childCount() ? line->line() : -1;
}

QAccessibleInterface* ItemListAccessible::childAt(int x, int y) const {
    // The point arrives in screen coordinates, but indexAt() expects viewport ones.
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(at))
        return nullptr;
    const QModelIndex index = view()->indexAt(at);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ItemListAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

// Under the open details page the list is not showing.
QAccessible::State ItemListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (isOnCoveredPage(view()))
        state.invisible = true;
    return state;
}

void notifyLineFocused(QAbstractItemView* view, int line) {
    if (!Platform::accessibilityHeard() || line < 0 || !view->hasFocus())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(line);
    Platform::tellAccessibility(&focus);
}

// The view is the call's context: a list destroyed before the call runs drops it.
void notifyCurrentLineWhenFocused(QAbstractItemView* view) {
    // Queued, so the current line is read once control is back in the event loop; focus and index
    // are therefore checked then, not now.
    QMetaObject::invokeMethod(
        view,
        [view] {
            if (view->hasFocus() && view->currentIndex().isValid())
                notifyLineFocused(view, view->currentIndex().row());
        },
        Qt::QueuedConnection);
}

void notifyLineSelected(QAbstractItemView* view, int line, bool selected) {
    if (!Platform::accessibilityHeard() || line < 0)
        return;
    QAccessibleEvent selection(view, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    selection.setChild(line);
    Platform::tellAccessibility(&selection);
}

void notifyLineChecked(QAbstractItemView* view, int line) {
    if (!Platform::accessibilityHeard() || line < 0)
        return;
    // In a state change event a set flag means that this state changed, not its new value; the
    // listener reads the tick from the line's state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent checked(view, changed);
    checked.setChild(line);
    Platform::tellAccessibility(&checked);
}

} // namespace tamvelor
