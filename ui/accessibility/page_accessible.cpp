/*
 * Presents a page to assistive technology as a pane with a filtered set of children. The state,
 * the list of elements and the hit test each ask first whether the page is covered, and count,
 * lookup by index and reverse lookup share one filter, so their numbers agree.
 */
#include "ui/accessibility/page_accessible.h"

#include "ui/widgets/cover_widget.h"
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

// Built afresh at each call, so an index holds only until a picture is hidden or shown: of three
// children with the second a hidden picture, child(1) is the third.
QList<QAccessibleInterface*> PageAccessible::elements() const {
    QList<QAccessibleInterface*> found;
    if (isCovered())
        return found;
    const int count = QAccessibleWidget::childCount();
    for (int k = 0; k < count; ++k) {
        QAccessibleInterface* element = QAccessibleWidget::child(k);
        auto* cover = element ? qobject_cast<CoverWidget*>(element->object()) : nullptr;
        if (element && !(cover && cover->isHidden()))
            found.push_back(element);
    }
    return found;
}

int PageAccessible::childCount() const {
    return static_cast<int>(elements().size());
}

QAccessibleInterface* PageAccessible::child(int index) const {
    // value() gives null for an index out of range, as on a covered page.
    return elements().value(index);
}

int PageAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return static_cast<int>(elements().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QAccessibleInterface* PageAccessible::childAt(int x, int y) const {
    return isCovered() ? nullptr : QAccessibleWidget::childAt(x, y);
}

} // namespace tamvelor
