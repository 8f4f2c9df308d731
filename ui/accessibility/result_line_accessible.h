/*
 * Declares a leaf of the accessibility tree that holds no text or state of its own.
 * ResultListAccessible creates it, and QAccessible owns it once it is registered there.
 */
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace tamvelor {

class ResultListView;

// One line of the result list: a list item named by the result's title.
class ResultLineAccessible : public QAccessibleInterface {
public:
    ResultLineAccessible(ResultListView* view, int line);

    // Lets the list turn an interface back into its index.
    int line() const { return m_line; }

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

private:
    // Becomes null when the view is destroyed, which isValid() and the methods that reach the view
    // test for.
    QPointer<ResultListView> m_view;
    int m_line;
};

} // namespace tamvelor
