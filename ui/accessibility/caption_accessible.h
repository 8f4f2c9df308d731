#pragma once

#include <QAccessibleWidget>

namespace tamvelor {

class CaptionLabel;

// A caption as static text, or as a link when it is one, whose press action clicks it; a blank caption (the program
// writes a single blank to clear one) has no name and is hidden, so a screen reader does not read " ".
class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(CaptionLabel* label);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    CaptionLabel* label() const;
    bool isBlank() const;
};

} // namespace tamvelor
