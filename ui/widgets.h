#pragma once

// The window's element kinds that Qt has no exact counterpart for: painted shapes, labels that
// size themselves to their text, flat glyph buttons, the picture, the two-column check list and
// the result list. Shapes and labels take the presses that land on them, so a press never
// falls through to the panel beneath and starts something there.

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTableView>
#include <QWidget>

#include <vector>

namespace tamvelor {

// A rectangle filled with one colour and outlined with another; the outline runs along the
// inside of the bounds.
class TShape : public QWidget {
    Q_OBJECT
public:
    TShape(QColor fill, QColor outline, int outlineWidth, QWidget* parent);

    QColor fill() const { return m_fill; }
    QColor outline() const { return m_outline; }
    int outlineWidth() const { return m_outlineWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
    int m_outlineWidth;
};

// A one-line caption that takes the size of its text, growing to the right, or a fixed box
// that wraps its text at word boundaries. The text is always plain: catalogue text may hold
// "&" or markup, and both are shown as they are.
class TLabel : public QLabel {
    Q_OBJECT
public:
    enum class Sizing { Auto, Fixed };
    TLabel(Sizing sizing, QWidget* parent);

    // Replaces the whole text; an auto-sized label then takes the size of the new text.
    void setCaption(const QString& text);
    bool isAutoSized() const { return m_sizing == Sizing::Auto; }

signals:
    // A left-button press and release on the label, as a link is clicked.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void adjustToText();

    Sizing m_sizing;
    bool m_pressed = false;
};

// The banner: a picture drawn at its natural size from the top-left corner.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

// A flat button that lets what lies beneath show through: only its glyph is drawn, with a thin
// raised frame while the pointer is over it and a sunken one while it is pressed.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);
    void setGlyph(const QImage& glyph);
    const QImage& glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_glyph;
};

// The genre list: check boxes in columns of equal width, filled top to bottom and then the next
// column. Only a toggle by the user is announced; states the program sets raise nothing.
class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    TCheckListBox(int columns, int itemHeight, QWidget* parent);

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

// The result list: single selection, lines of one height. A table of one column underneath,
// because its rows of one height cost nothing to lay out, where a list view measures every line
// again after each search, a million of them included. A double click is announced after the list
// has handled it as a press, so that the line under the pointer is already the selected one.
class TListBox : public QTableView {
    Q_OBJECT
public:
    TListBox(int lineHeight, QWidget* parent);

signals:
    // Anywhere on the list, also below its last line or on an empty list.
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tamvelor
