#pragma once

#include <QTableView>

namespace tamvelor {

// The result list: single selection, lines of one height. A table of one column underneath,
// because its rows of one height cost nothing to lay out, where a list view measures every line
// again after each search, a million of them included. A double click is announced after the list
// has handled it as a press, so that the line under the pointer is already the selected one.
class ResultListView : public QTableView {
    Q_OBJECT
public:
    ResultListView(int lineHeight, QWidget* parent);

signals:
    // Anywhere on the list, also below its last line or on an empty list.
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tamvelor
