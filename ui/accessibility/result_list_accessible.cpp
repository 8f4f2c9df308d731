/*
 * Makes the interfaces of the result list's lines on request and keeps their ids by line number.
 * Focus and hit test both find a row and go through child(), which first drops the ids of an
 * earlier generation of lines.
 */
#include "ui/accessibility/result_list_accessible.h"

#include "ui/accessibility/result_line_accessible.h"
#include "ui/widgets/result_list_view.h"

namespace tamvelor {

ResultListAccessible::ResultListAccessible(ResultListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

ResultListAccessible::~ResultListAccessible() {
    dropLines();
}

ResultListView* ResultListAccessible::view() const {
    return static_cast<ResultListView*>(widget());
}

// Registering handed the interfaces to QAccessible, so they are deleted through their ids; a
// pointer got from child() earlier dangles after this.
void ResultListAccessible::dropLines() const {
    for (const auto& [line, id] : m_lines)
        QAccessible::deleteAccessibleInterface(id);
    m_lines.clear();
}

int ResultListAccessible::childCount() const {
    return view()->lineCount();
}

QAccessibleInterface* ResultListAccessible::child(int index) const {
    // Must come before the lookup, or a number could find an interface made for the lines since
    // replaced.
    if (m_generation != view()->linesGeneration()) {
        dropLines();
        m_generation = view()->linesGeneration();
    }
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_lines.find(index); found != m_lines.end())
        return QAccessible::accessibleInterface(found->second);
    auto* line = new ResultLineAccessible(view(), index);
    m_lines.emplace(index, QAccessible::registerAccessibleInterface(line));
    return line;
}

int ResultListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The cast below rests on these tests: a list item with this list as parent is taken for a
    // ResultLineAccessible.
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    const int line = static_cast<const ResultLineAccessible*>(child)->line();
    return line < childCount() ? line : -1;
}

QAccessibleInterface* ResultListAccessible::childAt(int x, int y) const {
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const int line = view()->rowAt(at.y());
    // rowAt() looks at the height alone and gives -1 below the last line, so a point beside the
    // viewport needs the second test.
    return line >= 0 && view()->viewport()->rect().contains(at) ? child(line) : nullptr;
}

QAccessibleInterface* ResultListAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

} // namespace tamvelor
