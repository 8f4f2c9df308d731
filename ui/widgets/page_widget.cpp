#include "ui/widgets/page_widget.h"

#include "ui/platform.h"

#include <QAccessible>

namespace tamvelor {

PageWidget::PageWidget(QWidget* parent)
    : QWidget(parent) {}

// One event for the page, not one for each of its elements as hiding it would send: a screen
// reader that is told of thirty elements at once falls behind the keys.
void PageWidget::setCovered(bool covered) {
    if (covered == m_covered)
        return;
    m_covered = covered;
    if (!Platform::accessibilityHeard() || !isVisible())
        return;
    QAccessibleEvent shown(this, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    Platform::tellAccessibility(&shown);
}

bool isOnCoveredPage(const QWidget* widget) {
    for (const QWidget* above = widget; above; above = above->parentWidget())
        if (const auto* page = qobject_cast<const PageWidget*>(above); page && page->isCovered())
            return true;
    return false;
}

} // namespace tamvelor
