#include "ui/widgets/picture_widget.h"

#include <QPainter>

namespace tamvelor {

PictureWidget::PictureWidget(QWidget* parent)
    : QWidget(parent) {}

void PictureWidget::setPicture(const QPixmap& picture, const QPixmap& densePicture) {
    m_picture = picture;
    m_densePicture = densePicture;
    update();
}

// At 150 % the dense picture is scaled down smoothly rather than the plain one blown up.
void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dense = painter.device()->devicePixelRatioF() > 1 && !m_densePicture.isNull();
    const QPixmap& shown = dense ? m_densePicture : m_picture;
    if (shown.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), shown.deviceIndependentSize()), shown, QRectF(shown.rect()));
}

} // namespace tamvelor
