#include "ui/widgets/caption_label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tamvelor {

CaptionLabel::CaptionLabel(Sizing sizing, QWidget* parent)
    : QLabel(parent)
    , m_sizing(sizing) {
    // Catalogue text is shown as written: no markup, and "&" is no mnemonic marker
    // (docs/decisions.md: "Catalogue text is shown as written").
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(sizing == Sizing::Fixed);
    setMargin(0);
    setIndent(0);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_NoMousePropagation);
    if (parent)
        parent->installEventFilter(this);
}

void CaptionLabel::setCaption(const QString& text) {
    setText(text);
    adjustToText();
}

void CaptionLabel::setLink(bool link) {
    m_link = link;
    setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
}

void CaptionLabel::adjustToText() {
    if (m_sizing != Sizing::Auto)
        return;
    const QFontMetrics metrics(font());
    // An empty caption keeps the height of a line, as a blank would.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const int wanted = metrics.horizontalAdvance(measured);
    const int room = parentWidget() ? parentWidget()->width() - x() : wanted;
    const bool cut = wanted > room && room > 0;
    m_elided = cut ? metrics.elidedText(text(), Qt::ElideRight, room) : QString();
    setToolTip(cut ? text() : QString());
    resize(cut ? room : wanted, metrics.height());
    update();
}

// The parent's width decides where a caption must stop.
bool CaptionLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        adjustToText();
    return QLabel::eventFilter(watched, event);
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (m_elided.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), static_cast<int>(alignment()), m_elided);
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

void CaptionLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_link && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The second press of a double click is no second click.
void CaptionLabel::mouseDoubleClickEvent(QMouseEvent*) {
    m_pressed = false;
}

} // namespace tamvelor
