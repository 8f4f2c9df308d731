#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

namespace tamvelor {

// One line of a list: a list item named by its text. A line with a check box is checkable, and
// its state tells whether it is ticked; its action ticks or unticks it as Space does. The line
// stays tied to its model row: once the lines are replaced it is no longer valid.
class ItemLineAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemLineAccessible(QAbstractItemView* view, const QModelIndex& index);

    int line() const { return m_index.row(); }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool isCheckable() const;

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

} // namespace tamvelor
