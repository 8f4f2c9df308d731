/*
 * Answers for the editable box with its current text as the value, leaving the name and other
 * texts to Qt's widget interface.
 */
#include "ui/accessibility/combo_box_accessible.h"

#include "ui/widgets/page_widget.h"
#include "ui/widgets/typed_text_combo_box.h"

namespace tamvelor {

ComboBoxAccessible::ComboBoxAccessible(TypedTextComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QString ComboBoxAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return static_cast<TypedTextComboBox*>(widget())->currentText();
    return QAccessibleWidget::text(kind);
}

// Under the open details page the box is not showing.
QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The flag is only added here: a box that Qt already reports as invisible stays so.
    if (isOnCoveredPage(widget()))
        state.invisible = true;
    return state;
}

} // namespace tamvelor
