#pragma once

#include <QTableView>

namespace tamvelor {

// The result list: single selection, lines of one height. A table of one column underneath,
// because its rows of one height cost nothing to lay out, where a list view measures every line
// again after each search, a million of them included. A double click is announced after the list
// has handled it as a press, so that the line under the pointer is already the selected one.
//
// The keys move the current line as in a list box: Up and Down by a line, PgUp and PgDn by a
// page, Home and End to the first and the last line, and the line moved to is the selected one.
// Once a line is selected, no click or key leaves the list without a selection.
class ResultListView : public QTableView {
    Q_OBJECT
public:
    ResultListView(int lineHeight, QWidget* parent);

signals:
    // Anywhere on the list, also below its last line or on an empty list.
    void dblClick();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // Lines that fit whole in the visible part of the list.
    int wholeLinesShown() const;

    int m_lineHeight;
};

} // namespace tamvelor
