#pragma once

#include <QListWidget>

#include <vector>

namespace tamvelor {

// The genre list: check boxes in columns of equal width, filled top to bottom and then the next
// column. Only a toggle by the user is announced; states the program sets raise nothing.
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

private:
    void updateGrid();

    int m_columns;
    int m_itemHeight;
    bool m_programIsSetting = false;
};

} // namespace tamvelor
