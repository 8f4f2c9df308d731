#pragma once

#include <QAccessibleWidget>

namespace tamvelor {

class PageWidget;

// A page as a panel; while another page covers it, it is invisible and has no elements. A disc's
// picture that is not shown is none of its elements either.
class PageAccessible : public QAccessibleWidget {
public:
    explicit PageAccessible(PageWidget* page);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    bool isCovered() const;
    QList<QAccessibleInterface*> elements() const;
};

} // namespace tamvelor
