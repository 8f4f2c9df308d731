/*
 * Reports a caption's name, state and actions from what its label holds at the moment of asking,
 * so nothing is cached here. Blankness decides both the name and the visibility, and being a link
 * decides the actions.
 */
#include "ui/accessibility/caption_accessible.h"

#include "ui/widgets/caption_label.h"
#include "ui/widgets/page_widget.h"

namespace tamvelor {

CaptionAccessible::CaptionAccessible(CaptionLabel* label)
    : QAccessibleWidget(label, label->isLink() ? QAccessible::Link : QAccessible::StaticText) {}

CaptionLabel* CaptionAccessible::label() const {
    return static_cast<CaptionLabel*>(widget());
}

// Both sources must be empty: text " " with no accessible name is blank, but the same text with
// the accessible name "Year" is not.
bool CaptionAccessible::isBlank() const {
    return label()->accessibleName().isEmpty() && label()->text().trimmed().isEmpty();
}

QString CaptionAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name)
        return QAccessibleWidget::text(kind);
    // An accessible name set on the label wins over the text it shows.
    if (!label()->accessibleName().isEmpty())
        return label()->accessibleName();
    return isBlank() ? QString() : label()->text();
}

QAccessible::State CaptionAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (isBlank() || isOnCoveredPage(widget()))
        state.invisible = true;
    return state;
}

} // namespace tamvelor

namespace tamvelor {

QStringList CaptionAccessible::actionNames() const {
    if (!label()->isLink())
        return QAccessibleWidget::actionNames();
    return {pressAction(), setFocusAction()};
}

void CaptionAccessible::doAction(const QString& actionName) {
    // Emitting the label's own signal runs whatever a click is connected to, without a made-up
    // mouse event.
    if (label()->isLink() && actionName == pressAction())
        emit label()->clicked();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList CaptionAccessible::keyBindingsForAction(const QString& actionName) const {
    if (label()->isLink() && actionName == pressAction())
        return {QStringLiteral("Enter")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace tamvelor
