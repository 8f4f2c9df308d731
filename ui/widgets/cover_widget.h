#pragma once

#include <QPixmap>
#include <QWidget>

namespace tamvelor {

// A disc's picture, drawn at its own size from the top-left corner; the widget takes the picture's
// size in the window's units. The picture is decoded for the screen's pixels (its device pixel
// ratio set), so it is drawn pixel for pixel at any scale.
class CoverWidget : public QWidget {
    Q_OBJECT
public:
    explicit CoverWidget(QWidget* parent);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    // The picture's size in the window's units, rounded up to whole ones.
    QSize shownSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace tamvelor
