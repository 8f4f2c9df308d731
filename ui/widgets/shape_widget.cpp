/*
 * Paints the outline as a full rectangle first, then covers its middle with the fill, leaving a
 * border.
 */
#include "ui/widgets/shape_widget.h"

#include <QPainter>

namespace tamvelor {

ShapeWidget::ShapeWidget(QColor fill, QColor outline, int outlineWidth, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
    , m_outlineWidth(outlineWidth) {
    setAttribute(Qt::WA_NoMousePropagation);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_outline);
    const int inset = m_outlineWidth;
    const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
    // An outline of 2 on a 4 by 4 widget leaves width 0 inside, so only the outline colour shows.
    if (inside.isValid())
        painter.fillRect(inside, m_fill);
}

} // namespace tamvelor
