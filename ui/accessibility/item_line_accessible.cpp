/*
 * Stands for one row of an item view, which has no widget of its own, and reads its text, tick,
 * selection and place from the view and model at each call. It holds the view and the row weakly,
 * so most answers first check isValid() and fall back to an empty or null result. Actions go the
 * other way, through the model for a tick and through the view for focus.
 */
#include "ui/accessibility/item_line_accessible.h"

#include "ui/widgets/page_widget.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QWidget>

namespace tamvelor {

ItemLineAccessible::ItemLineAccessible(QAbstractItemView* view, const QModelIndex& index)
    : m_view(view)
    , m_index(index) {}

// The view pointer turns null when the view is destroyed, and the persistent index turns invalid
// when its row is removed or the model is reset.
bool ItemLineAccessible::isValid() const {
    return m_view && m_index.isValid();
}

// Null because no QObject backs a line; ItemListAccessible::indexOfChild relies on this to tell
// lines from widgets.
QObject* ItemLineAccessible::object() const {
    return nullptr;
}

QWindow* ItemLineAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ItemLineAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QAccessibleInterface* ItemLineAccessible::child(int) const {
    return nullptr;
}

int ItemLineAccessible::childCount() const {
    return 0;
}

int ItemLineAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* ItemLineAccessible::childAt(int, int) const {
    return nullptr;
}

QString ItemLineAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid())
        return {};
    return m_index.data(Qt::DisplayRole).toString();
}

void ItemLineAccessible::setText(QAccessible::Text, const QString&) {}

QRect ItemLineAccessible::rect() const {
    if (!isValid())
        return {};
    // The view gives the rectangle in viewport coordinates, while assistive technology expects
    // screen coordinates, so the corner is mapped and the size kept.
    const QRect shown = m_view->visualRect(m_index);
    return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

// A genre is a check box: Qt's bridge (6.4) does not pass on that a list item is checkable, and a
// screen reader would read an unticked genre as plain text.
QAccessible::Role ItemLineAccessible::role() const {
    return isCheckable() ? QAccessible::CheckBox : QAccessible::ListItem;
}

bool ItemLineAccessible::isCheckable() const {
    return isValid() && (m_index.flags() & Qt::ItemIsUserCheckable);
}

QAccessible::State ItemLineAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        state.invisible = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    if (isCheckable()) {
        state.checkable = true;
        state.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Hidden and scrolled away are kept apart: a line outside the viewport of a showing list is
    // offscreen, and can still be scrolled to.
    if (!m_view->isVisible() || isOnCoveredPage(m_view)) {
        state.invisible = true;
    } else if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index))) {
        state.offscreen = true;
    }
    return state;
}

void* ItemLineAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ItemLineAccessible::actionNames() const {
    if (!isValid())
        return {};
    if (isCheckable())
        return {toggleAction()};
    return {setFocusAction()};
}

// A tick set through assistive technology is the user's own, as a click on the check box is.
void ItemLineAccessible::doAction(const QString& actionName) {
    if (!isValid())
        return;
    if (actionName == toggleAction() && isCheckable()) {
        // Anything but a full tick counts as unticked, so a partly checked line becomes checked.
        const bool ticked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        m_view->model()->setData(m_index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    } else if (actionName == setFocusAction()) {
        m_view->setFocus(Qt::OtherFocusReason);
        m_view->setCurrentIndex(m_index);
    }
}

QStringList ItemLineAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == toggleAction() && isCheckable())
        return {QStringLiteral("Space")};
    return {};
}

} // namespace tamvelor
