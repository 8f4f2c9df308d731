#include "ui/anchors.h"

#include <QEvent>

namespace tamvelor {

AnchorKeeper::AnchorKeeper(QWidget* parent)
    : QObject(parent)
    , m_parent(parent)
    , m_size(parent->size()) {
    parent->installEventFilter(this);
}

void AnchorKeeper::anchor(QWidget* element, Anchors anchors) {
    if (anchors != kLeftTop)
        m_elements.push_back({element, anchors});
}

bool AnchorKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        follow(m_parent->size());
    return false;
}

// Works from the size last seen rather than the event's old size: a hidden parent gets its
// resize events only when shown, and by then several changes may have run together. Moving by
// the change also keeps what the program did to an element since (a new top, a new width).
void AnchorKeeper::follow(QSize parentSize) {
    const int dx = parentSize.width() - m_size.width();
    const int dy = parentSize.height() - m_size.height();
    m_size = parentSize;
    if (dx == 0 && dy == 0)
        return;
    for (const Anchored& anchored : m_elements) {
        if (!anchored.element)
            continue;
        QRect place = anchored.element->geometry();
        if ((anchored.anchors & AnchorLeft) && (anchored.anchors & AnchorRight))
            place.setWidth(place.width() + dx);
        else if (anchored.anchors & AnchorRight)
            place.translate(dx, 0);
        if ((anchored.anchors & AnchorTop) && (anchored.anchors & AnchorBottom))
            place.setHeight(place.height() + dy);
        else if (anchored.anchors & AnchorBottom)
            place.translate(0, dy);
        anchored.element->setGeometry(place);
    }
}

} // namespace tamvelor
