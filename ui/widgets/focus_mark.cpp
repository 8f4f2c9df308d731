/*
 * One widget serves as the ring for whichever control has the focus. Each focus change in the
 * application picks a target, watches it through an event filter and makes the ring its sibling.
 * After that the target's own move, resize, show and hide events place the ring again or hide it.
 */
#include "ui/widgets/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tamvelor {
namespace {

constexpr int kRingWidth = 2;
constexpr int kClearance = 1;
constexpr int kReach = kRingWidth + kClearance;

} // namespace

FocusMark::FocusMark(QWidget* window)
    : QWidget(window)
    , m_window(window) {
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

// A control of another window, the window itself or a control that takes no Tab (a part of the
// publisher box) goes unmarked.
void FocusMark::follow(QWidget* focused) {
    QWidget* control = focused;
    // The publisher box's text field holds the focus for the box.
    if (control && control->parentWidget() && control->parentWidget()->inherits("QComboBox"))
        control = control->parentWidget();
    // The bit test accepts StrongFocus, which includes TabFocus, and refuses ClickFocus.
    const bool marked = control && control != m_window && m_window->isAncestorOf(control) &&
                        (control->focusPolicy() & Qt::TabFocus) && control->parentWidget();
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = marked ? control : nullptr;
    if (!m_target) {
        hide();
        return;
    }
    m_target->installEventFilter(this);
    // As a sibling, the ring shares the target's coordinates. setParent() hides the widget, so
    // place() must come after it.
    setParent(m_target->parentWidget());
    place();
}

void FocusMark::place() {
    if (!m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    // A target at (10, 10) of 100 x 20 gives a ring widget at (7, 7) of 106 x 26.
    setGeometry(m_target->geometry().adjusted(-kReach, -kReach, kReach, kReach));
    raise();
    show();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect ring = rect();
    const QColor ink = m_window->palette().color(QPalette::WindowText);
    for (int k = 0; k < kRingWidth; ++k) {
        painter.setPen(ink);
        // A one-pixel pen draws a rectangle one pixel wider and taller than given, hence the extra
        // -1. Passes 0 and 1 fill the two outer pixels and leave the third clear.
        painter.drawRect(ring.adjusted(k, k, -k - 1, -k - 1));
    }
}

} // namespace tamvelor
