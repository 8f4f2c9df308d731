#include "ui/widgets/picture_widget.h"

#include <QPainter>

namespace tamvelor {

PictureWidget::PictureWidget(QWidget* parent)
    : QWidget(parent) {}

void PictureWidget::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace tamvelor
