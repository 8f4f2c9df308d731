#pragma once

#include <QListWidget>

#include <vector>

namespace tamvelor {

// The genre list: check boxes in columns of equal width, filled top to bottom and then the next
// column. Only a toggle by the user is announced; states the program sets raise nothing. To
// assistive technology it is a list of check boxes: every tick or untick is told as the item's
// new state.
class GenreCheckList : public QListWidget {
    Q_OBJECT
public:
    GenreCheckList(int columns, int itemHeight, QWidget* parent);

    void setItems(const QStringList& items);
    bool isChecked(int item) const;
    void setChecked(int item, bool checked);
    std::vector<bool> checkStates() const;

signals:
    void clickCheck(int item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateGrid();

    int m_columns;
    int m_itemHeight;
    bool m_programIsSetting = false;
    // The tick of each item as last told, so that a new size or text is not told as a tick.
    std::vector<bool> m_toldChecks;
};

} // namespace tamvelor
