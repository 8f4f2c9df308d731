#include "ui/widgets/glyph_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <qdrawutil.h>

namespace tamvelor {

GlyphButton::GlyphButton(QWidget* parent)
    : QAbstractButton(parent) {
    // Reached by Tab for those who use no mouse, never by a click, which leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

// Space presses the button as for every button; Enter does too.
void GlyphButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GlyphButton::setGlyph(const QImage& glyph, const QPainterPath& outline) {
    m_glyph = glyph;
    m_outline = outline;
    update();
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown();
    if (down || underMouse())
        qDrawShadeRect(&painter, rect(), palette(), down, 1);
    if (m_glyph.isNull())
        return;
    // Centred with the odd pixel to the right and below; a pressed button pushes it one more.
    QPoint at((width() - m_glyph.width() + 1) / 2, (height() - m_glyph.height() + 1) / 2);
    if (down)
        at += QPoint(1, 1);
    const qreal scale = painter.device()->devicePixelRatioF();
    if (m_outline.isEmpty() || scale == std::floor(scale)) {
        painter.drawImage(at, m_glyph);
        return;
    }
    // In screen pixels: every corner rounded to a whole pixel keeps the straight edges sharp.
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QTransform toScreen = QTransform::fromTranslate(at.x(), at.y()) * QTransform::fromScale(scale, scale);
    for (QPolygonF polygon : toScreen.map(m_outline).toFillPolygons()) {
        for (QPointF& corner : polygon)
            corner = QPointF(std::round(corner.x()), std::round(corner.y()));
        painter.drawPolygon(polygon, Qt::WindingFill);
    }
    painter.restore();
}

} // namespace tamvelor
