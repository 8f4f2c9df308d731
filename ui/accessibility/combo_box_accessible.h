#pragma once

#include <QAccessibleWidget>

namespace tamvelor {

class TypedTextComboBox;

// The publisher box: named by its own accessible name, its text as the value. (Qt names an
// editable combo box by its current text on some desktops, so the box would be called by
// whatever was typed into it.)
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(TypedTextComboBox* box);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
};

} // namespace tamvelor
