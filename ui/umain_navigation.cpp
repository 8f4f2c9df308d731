// The main window's handlers besides the filter: showing a chosen result, switching between the
// pages, keys, dragging the frameless window, minimise, close and the rules link.

#include "ui/platform.h"
#include "ui/result_positions_model.h"
#include "ui/umain.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/genre_check_list.h"
#include "ui/widgets/glyph_button.h"
#include "ui/widgets/page_widget.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/result_list_view.h"
#include "ui/widgets/typed_text_combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWindow>

#include <vector>

namespace tamvelor {

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Keys also travel up from controls that leave them unhandled; only the bound controls'
    // own keys count here.
    const bool keyControl =
        watched == RNEdit || watched == ChLB1 || watched == LB1 || watched == LoDescRE || watched == SysReqRE;
    if (keyControl && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        SG1KeyDown(key);
        // A consumed key does nothing in the control itself.
        if (key == 0) {
            keyEvent->accept();
            return true;
        }
        return false;
    }
    // The links and the buttons answer Enter and Space themselves; Esc and F3 work there as in
    // the bound controls.
    const bool pressable =
        watched == Label15 || watched == RNLabel || watched == Label13 || watched == sbMinimize || watched == sbClose;
    if (pressable && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (key != Qt::Key_Escape && key != Qt::Key_F3)
            return false;
        SG1KeyDown(key);
        if (key == 0) {
            keyEvent->accept();
            return true;
        }
        return false;
    }
    if (watched == this || watched == Image1 || watched == Panel2 || watched == ShDescLabel || watched == Panel1)
        return handleDragEvent(static_cast<QWidget*>(watched), event);
    return QWidget::eventFilter(watched, event);
}

// Keys a focused control leaves unhandled travel up to the window as well; the window's own
// handler serves only the keys that reach it while it holds the focus itself.
void TForm1::keyPressEvent(QKeyEvent* event) {
    if (QApplication::focusWidget() != this) {
        event->ignore();
        return;
    }
    int key = event->key();
    SG1KeyDown(key);
    if (key == 0)
        event->accept();
    else
        event->ignore();
}

// A drag element answers only presses on its own surface. A press that a control beneath the
// pointer did not take (a right click on a button, say) travels on to the parent in Qt, and must
// not arm a drag there.
bool TForm1::handleDragEvent(QWidget* element, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (element->childAt(at))
            return false;
        m_dragPointerStart = m_dragPointer = mouse->globalPosition();
        m_dragWindowStart = pos();
        FormMouseDown(mouse->button(), at.x(), at.y());
        if (type == QEvent::MouseButtonDblClick && element == Panel1 && mouse->button() == Qt::LeftButton)
            SG1DblClick();
        break;
    case QEvent::MouseMove:
        m_dragPointer = mouse->globalPosition();
        FormMouseMove(at.x(), at.y());
        break;
    default:
        FormMouseUp();
        break;
    }
    mouse->accept();
    return true;
}

int TForm1::selectedLine() const {
    const QModelIndexList selected = LB1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TForm1::selectLineQuietly(int line) {
    const QScopedValueRollback quiet(m_programSelects, true);
    LB1->selectionModel()->setCurrentIndex(m_resultPositions->index(line), QItemSelectionModel::ClearAndSelect);
}

// The page that opens takes the focus, on its title, so that a screen reader says what opened;
// the covered search page leaves the Tab order and what assistive technology shows.
void TForm1::enterDetailsPage() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && !Panel1->isAncestorOf(focused))
        m_focusBeforeDetails = focused;
    RNLabel->setFocus(Qt::OtherFocusReason);
    coverSearchPage();
}

// While the details page is open the search page stays covered, unless F3 took the focus to the
// search edit beneath it.
void TForm1::coverSearchPage() {
    QWidget* focused = QApplication::focusWidget();
    Panel2->setCovered(m_detailsShown && !(focused && Panel2->isAncestorOf(focused)));
}

// The focus goes back to the control that had it before the page opened (the search edit when
// there was none): hiding the page that holds it would otherwise leave it nowhere.
void TForm1::hideDetailsPage() {
    Panel2->setCovered(false);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == this || Panel1->isAncestorOf(focused)) {
        QWidget* back = m_focusBeforeDetails ? m_focusBeforeDetails.data() : RNEdit;
        if (!back->isVisibleTo(this) || !back->isEnabled())
            back = RNEdit;
        back->setFocus(Qt::OtherFocusReason);
    }
    Panel1->hide();
}

// Tab walks the page that is shown, then the two buttons, and comes round again; the covered
// page is left out.
bool TForm1::focusNextPrevChild(bool next) {
    coverSearchPage();
    const std::vector<QWidget*> cycle =
        m_detailsShown ? std::vector<QWidget*>{RNLabel, Label13, LoDescRE, SysReqRE, sbMinimize, sbClose}
                       : std::vector<QWidget*>{RNEdit, ChLB1, LB1, VendCB, Label15, sbMinimize, sbClose};
    const int count = static_cast<int>(cycle.size());
    QWidget* focused = QApplication::focusWidget();
    int at = -1;
    for (int k = 0; k < count; ++k)
        if (focused && (cycle[k] == focused || cycle[k]->isAncestorOf(focused)))
            at = k;
    for (int step = 1; step <= count; ++step) {
        const int k =
            at < 0 ? (next ? step - 1 : count - step) : ((at + (next ? step : -step)) % count + count) % count;
        QWidget* candidate = cycle[static_cast<std::size_t>(k)];
        if (!candidate->isVisibleTo(this) || !candidate->isEnabled() ||
            (Panel2->isCovered() && Panel2->isAncestorOf(candidate)))
            continue;
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        coverSearchPage();
        return true;
    }
    return false;
}

void TForm1::LB1Click() {
    const int line = selectedLine();
    if (line < 0)
        return;
    // Each line carries its own record: identifiers that share a numeric value never mix
    // (docs/decisions.md: "Each result line shows its own record").
    ShowRecord(static_cast<std::int32_t>(m_resultPositions->positionAt(line)));
}

void TForm1::SG1DblClick() {
    m_detailsShown = !m_detailsShown;
    if (m_detailsShown) {
        Panel1->show();
        PriceLbl->move(PriceLbl->x(), Label5->y());
        VendLbl->move(VendLbl->x(), Label6->y());
        CreatLbl->move(CreatLbl->x(), Label8->y());
    } else {
        hideDetailsPage();
    }
    if (m_resultPositions->rowCount() > 0) {
        if (selectedLine() < 0)
            selectLineQuietly(0);
        LB1Click();
    }
    // Once the page shows its record, so that the title is what a screen reader reads.
    if (m_detailsShown)
        enterDetailsPage();
}

void TForm1::SG1KeyDown(int& Key) {
    // Shift, Ctrl and Alt are not looked at: Shift+Enter is Enter.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (m_resultPositions->rowCount() > 0)
            SG1DblClick();
        Key = 0;
    }
    if (Key == Qt::Key_Escape) {
        hideDetailsPage();
        m_detailsShown = false;
        Key = 0;
    }
    if (Key == Qt::Key_F3) {
        Panel2->setCovered(false);
        RNEdit->setFocus(Qt::ShortcutFocusReason);
    }
}

void TForm1::FormMouseDown(Qt::MouseButton /*Button*/, int X, int Y) {
    m_dragOrigin = QPoint(X, Y);
    if (!isMaximized())
        m_dragActive = true;
}

// The window stands where the pointer's whole travel since the press puts it, rounded once. The
// pointer's place on the element (X, Y) would do at 100 %, where the element moves with the window
// by whole pixels; at 150 % a screen pixel is two thirds of the window's unit, and adding up
// rounded steps drifts by a pixel every few hundred. Nothing keeps the window on the screen.
void TForm1::FormMouseMove(int /*X*/, int /*Y*/) {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !m_dragActive)
        return;
    const QPoint travel = (m_dragPointer - m_dragPointerStart).toPoint();
    move(m_dragWindowStart.x() + travel.x(), y());
    move(x(), m_dragWindowStart.y() + travel.y());
}

void TForm1::FormMouseUp() {
    m_dragActive = false;
}

void TForm1::sbMinimizeClick() {
    showMinimized();
}

// Closing the main window ends the program; nothing is asked and nothing is saved.
void TForm1::sbCloseClick() {
    close();
}

// A page that cannot be opened (no file, no viewer) is said so; one that opens comes to the front.
void TForm1::Label15Click() {
    if (!Platform::openDocument(m_paths.rulesPath)) {
        Platform::showError(QStringLiteral("Cannot open %1").arg(Platform::pathText(m_paths.rulesPath)));
        return;
    }
    stepBackForViewer();
}

// The viewer's window would open behind a window that stays on top. The catalogue stops staying
// on top until the user has left it and come back to it.
void TForm1::stepBackForViewer() {
    if (QWindow* shown = windowHandle())
        shown->setFlag(Qt::WindowStaysOnTopHint, false);
    m_steppedBack = true;
    m_leftForViewer = false;
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && m_steppedBack) {
        if (!isActiveWindow()) {
            m_leftForViewer = true;
        } else if (m_leftForViewer) {
            m_steppedBack = false;
            if (QWindow* shown = windowHandle())
                shown->setFlag(Qt::WindowStaysOnTopHint, true);
        }
    }
    QWidget::changeEvent(event);
}

} // namespace tamvelor
