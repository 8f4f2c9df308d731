#pragma once

#include <QComboBox>

namespace tamvelor {

// An editable drop-down whose text field keeps exactly what the user typed or chose: nothing
// completes it, nothing typed becomes an item, and neither Enter nor leaving the field turns
// the text into a choice of the item it names. Only a choice from the list is announced as
// `activated`.
class TypedTextComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TypedTextComboBox(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace tamvelor
