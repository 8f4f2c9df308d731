#pragma once

#include <QColor>
#include <QWidget>

namespace tamvelor {

// A rectangle filled with one colour and outlined with another; the outline runs along the
// inside of the bounds. A shape is the topmost element where it lies: a press there is its own,
// and its parent (a page that would start a window drag) never hears of it.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    ShapeWidget(QColor fill, QColor outline, int outlineWidth, QWidget* parent);

    QColor fill() const { return m_fill; }
    QColor outline() const { return m_outline; }
    int outlineWidth() const { return m_outlineWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
    int m_outlineWidth;
};

} // namespace tamvelor
