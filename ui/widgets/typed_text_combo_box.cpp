#include "ui/widgets/typed_text_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tamvelor {

TypedTextComboBox::TypedTextComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

// Qt's editable combo box takes Enter as finishing the edit and chooses the item the text names
// (docs/decisions.md: "The publisher box chooses only on the user's word").
void TypedTextComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// The text field hears of the focus leaving (its cursor stops blinking), but its announcement
// that the edit is finished, from which Qt's combo box would choose the item the text names,
// stays unsaid.
void TypedTextComboBox::focusOutEvent(QFocusEvent* event) {
    const QSignalBlocker quiet(lineEdit());
    QComboBox::focusOutEvent(event);
}

} // namespace tamvelor
