#include "ui/accessibility/page_accessible.h"

#include "ui/widgets/page_widget.h"

namespace tamvelor {

PageAccessible::PageAccessible(PageWidget* page)
    : QAccessibleWidget(page, QAccessible::Pane) {}

bool PageAccessible::isCovered() const {
    return static_cast<PageWidget*>(widget())->isCovered();
}

QAccessible::State PageAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (isCovered())
        state.invisible = true;
    return state;
}

int PageAccessible::childCount() const {
    return isCovered() ? 0 : QAccessibleWidget::childCount();
}

QAccessibleInterface* PageAccessible::child(int index) const {
    return isCovered() ? nullptr : QAccessibleWidget::child(index);
}

int PageAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return isCovered() ? -1 : QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* PageAccessible::childAt(int x, int y) const {
    return isCovered() ? nullptr : QAccessibleWidget::childAt(x, y);
}

} // namespace tamvelor
