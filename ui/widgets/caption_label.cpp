#include "ui/widgets/caption_label.h"

#include <QMouseEvent>

namespace tamvelor {

CaptionLabel::CaptionLabel(Sizing sizing, QWidget* parent)
    : QLabel(parent)
    , m_sizing(sizing) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(sizing == Sizing::Fixed);
    setMargin(0);
    setIndent(0);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_NoMousePropagation);
}

void CaptionLabel::setCaption(const QString& text) {
    setText(text);
    adjustToText();
}

void CaptionLabel::setLink(bool link) {
    m_link = link;
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CaptionLabel::adjustToText() {
    if (m_sizing != Sizing::Auto)
        return;
    const QFontMetrics metrics(font());
    // An empty caption keeps the height of a line, as a blank would.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    resize(metrics.horizontalAdvance(measured), metrics.height());
}

void CaptionLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

// The second press of a double click is no second click.
void CaptionLabel::mouseDoubleClickEvent(QMouseEvent*) {
    m_pressed = false;
}

} // namespace tamvelor
