#include "ui/widgets/cover_widget.h"

#include <QPainter>

#include <cmath>

namespace tamvelor {

CoverWidget::CoverWidget(QWidget* parent)
    : QWidget(parent) {
    // Like a shape, the picture takes the presses that land on it.
    setAttribute(Qt::WA_NoMousePropagation);
}

void CoverWidget::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

QSize CoverWidget::shownSize() const {
    const QSizeF size = m_picture.deviceIndependentSize();
    return {static_cast<int>(std::ceil(size.width() - 0.01)), static_cast<int>(std::ceil(size.height() - 0.01))};
}

void CoverWidget::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), m_picture);
}

} // namespace tamvelor
