#include "ui/widgets/caption_label.h"

#include "ui/widgets/shown_start.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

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
    const int room = parentWidget() ? parentWidget()->width() - x() : 0;
    // Cut at the edge, the text and any start of it that is wider than the room end the same way.
    const auto [start, wanted] =
        room > 0 ? startWiderThan(metrics, measured, room) : std::pair(measured, metrics.horizontalAdvance(measured));
    const bool cut = wanted > room && room > 0;
    m_elided = cut ? metrics.elidedText(text().isEmpty() ? text() : start, Qt::ElideRight, room) : QString();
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

// A box wraps its text and shows the lines that fit; it paints no more of a long text than its
// lines could show at a pixel a letter, with one line to spare, so that a title of thousands of
// letters is not laid out whole at each paint.
int CaptionLabel::lettersShown() const {
    const int lines = height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    return lines * std::max(1, width());
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (m_sizing == Sizing::Fixed && text().size() > lettersShown()) {
        QPainter painter(this);
        const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextWordWrap;
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text().left(lettersShown()),
                              foregroundRole());
        return;
    }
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
