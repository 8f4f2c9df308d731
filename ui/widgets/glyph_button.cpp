#include "ui/widgets/glyph_button.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tamvelor {

GlyphButton::GlyphButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void GlyphButton::setGlyph(const QImage& glyph) {
    m_glyph = glyph;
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
    painter.drawImage(at, m_glyph);
}

} // namespace tamvelor
