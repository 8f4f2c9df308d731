#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <unordered_map>

class QAbstractItemView;

namespace tamvelor {

// A list of one column (the result list, the genre list) as a list whose items are its lines.
// A line's interface is made only when assistive technology asks for that line and is dropped
// once the lines are replaced, so a million results cost nothing until someone looks.
class ItemListAccessible : public QAccessibleWidget {
public:
    explicit ItemListAccessible(QAbstractItemView* view);
    ~ItemListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;

private:
    QAbstractItemView* view() const;
    void dropStaleLines() const;

    mutable std::unordered_map<int, QAccessible::Id> m_lines;
};

// What a list tells assistive technology of its lines, each event naming the line itself (the
// item views' own events count their header cells in).
void notifyLineFocused(QAbstractItemView* view, int line);
// Once the focus has come to the list and its own focus event is out, names its current line.
void notifyCurrentLineWhenFocused(QAbstractItemView* view);
void notifyLineSelected(QAbstractItemView* view, int line, bool selected);
void notifyLineChecked(QAbstractItemView* view, int line);

} // namespace tamvelor
