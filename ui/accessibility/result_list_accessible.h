#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <cstdint>
#include <unordered_map>

namespace tamvelor {

class ResultListView;

// The result list as a list whose items are the result titles. A line's interface is made only
// when assistive technology asks for that line and is kept until the lines are replaced, so a
// million results cost nothing until someone looks.
class ResultListAccessible : public QAccessibleWidget {
public:
    explicit ResultListAccessible(ResultListView* view);
    ~ResultListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    ResultListView* view() const;
    void dropLines() const;

    mutable std::unordered_map<int, QAccessible::Id> m_lines;
    mutable std::uint64_t m_generation = 0;
};

} // namespace tamvelor
