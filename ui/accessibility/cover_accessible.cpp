/*
 * Adds Qt's image interface to the ordinary widget one, so a screen reader can ask for a picture's
 * description, size and place as well as its name and state.
 */
#include "ui/accessibility/cover_accessible.h"

#include "ui/widgets/cover_widget.h"
#include "ui/widgets/page_widget.h"

namespace tamvelor {

CoverAccessible::CoverAccessible(CoverWidget* cover)
    : QAccessibleWidget(cover, QAccessible::Graphic) {}

void* CoverAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The conversion must happen before the pointer becomes void*, since the image base lies at a
    // different address from the object's start.
    if (type == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CoverAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (isOnCoveredPage(widget()))
        state.invisible = true;
    return state;
}

QString CoverAccessible::imageDescription() const {
    return text(QAccessible::Name);
}

QSize CoverAccessible::imageSize() const {
    return widget()->size();
}

QPoint CoverAccessible::imagePosition() const {
    return rect().topLeft();
}

} // namespace tamvelor
