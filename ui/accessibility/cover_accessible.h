#pragma once

#include <QAccessibleWidget>

namespace tamvelor {

class CoverWidget;

// A disc's picture as an image, named by the window ("Обложка: " and the title). A picture that is
// not shown is left out of its page altogether (PageAccessible).
class CoverAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit CoverAccessible(CoverWidget* cover);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;
};

} // namespace tamvelor
