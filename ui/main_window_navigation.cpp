// The main window's handlers besides the filter: showing a chosen result, switching between the
// pages, keys, dragging the frameless window, minimise, close and the rules link.

#include "ui/main_window.h"
#include "ui/platform.h"
#include "ui/result_positions_model.h"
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys also travel up from controls that leave them unhandled; only the bound controls'
    // own keys count here.
    const bool keyControl = watched == m_searchEdit || watched == m_genreList || watched == m_resultList ||
                            watched == m_descriptionBox || watched == m_requirementsBox;
    if (keyControl && event->type() == QEvent::KeyPress) {
        // A used-up key does nothing in the control itself.
        if (!handleKey(static_cast<QKeyEvent*>(event)->key()))
            return false;
        event->accept();
        return true;
    }
    // The links and the buttons answer Enter and Space themselves; Esc and F3 work there as in
    // the bound controls.
    const bool pressable = watched == m_rulesLink || watched == m_titleLink || watched == m_backLink ||
                           watched == m_minimizeButton || watched == m_closeButton;
    if (pressable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Escape && key != Qt::Key_F3) || !handleKey(key))
            return false;
        event->accept();
        return true;
    }
    // The details page's picture is asked for once the page is on screen.
    if (watched == m_detailsPage && event->type() == QEvent::Show)
        requestWaitingCover(CoverLoader::Details);
    if (watched == this || watched == m_banner || watched == m_searchPage || watched == m_summaryDescriptionLabel ||
        watched == m_detailsPage)
        return handleDragEvent(static_cast<QWidget*>(watched), event);
    return QWidget::eventFilter(watched, event);
}

// Keys a focused control leaves unhandled travel up to the window as well; the window's own
// handler serves only the keys that reach it while it holds the focus itself.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (QApplication::focusWidget() != this) {
        event->ignore();
        return;
    }
    event->setAccepted(handleKey(event->key()));
}

// A drag element answers only presses on its own surface. A press that a control beneath the
// pointer did not take (a right click on a button, say) travels on to the parent in Qt, and must
// not arm a drag there.
bool MainWindow::handleDragEvent(QWidget* element, QEvent* event) {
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
        startDrag(at);
        if (type == QEvent::MouseButtonDblClick && element == m_detailsPage && mouse->button() == Qt::LeftButton)
            toggleDetailsPage();
        break;
    case QEvent::MouseMove:
        m_dragPointer = mouse->globalPosition();
        followDrag();
        break;
    default:
        endDrag();
        break;
    }
    mouse->accept();
    return true;
}

int MainWindow::selectedLine() const {
    const QModelIndexList selected = m_resultList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void MainWindow::selectLineQuietly(int line) {
    const QScopedValueRollback quiet(m_programSelects, true);
    m_resultList->selectionModel()->setCurrentIndex(m_resultPositions->index(line),
                                                    QItemSelectionModel::ClearAndSelect);
}

// The page that opens takes the focus, on its title, so that a screen reader says what opened;
// the covered search page leaves the Tab order and what assistive technology shows.
void MainWindow::enterDetailsPage() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && !m_detailsPage->isAncestorOf(focused))
        m_focusBeforeDetails = focused;
    m_titleLink->setFocus(Qt::OtherFocusReason);
    coverSearchPage();
}

// While the details page is open the search page stays covered, unless F3 took the focus to the
// search edit beneath it.
void MainWindow::coverSearchPage() {
    QWidget* focused = QApplication::focusWidget();
    m_searchPage->setCovered(m_detailsShown && !(focused && m_searchPage->isAncestorOf(focused)));
}

// The focus goes back to the control that had it before the page opened (the search edit when
// there was none): hiding the page that holds it would otherwise leave it nowhere.
void MainWindow::hideDetailsPage() {
    m_searchPage->setCovered(false);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == this || m_detailsPage->isAncestorOf(focused)) {
        QWidget* back = m_focusBeforeDetails ? m_focusBeforeDetails.data() : m_searchEdit;
        if (!back->isVisibleTo(this) || !back->isEnabled())
            back = m_searchEdit;
        back->setFocus(Qt::OtherFocusReason);
    }
    m_detailsPage->hide();
}

// Tab walks the page that is shown, then the two buttons, and comes round again; the covered
// page is left out.
bool MainWindow::focusNextPrevChild(bool next) {
    coverSearchPage();
    const std::vector<QWidget*> cycle =
        m_detailsShown ? std::vector<QWidget*>{m_titleLink,       m_backLink,       m_descriptionBox,
                                               m_requirementsBox, m_minimizeButton, m_closeButton}
                       : std::vector<QWidget*>{m_searchEdit, m_genreList,      m_resultList, m_publisherBox,
                                               m_rulesLink,  m_minimizeButton, m_closeButton};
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
            (m_searchPage->isCovered() && m_searchPage->isAncestorOf(candidate)))
            continue;
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        coverSearchPage();
        return true;
    }
    return false;
}

void MainWindow::showChosenLine() {
    const int line = selectedLine();
    if (line < 0)
        return;
    // Each line carries its own record: identifiers that share a numeric value never mix
    // (docs/decisions.md: "Each result line shows its own record").
    showRecord(static_cast<std::int32_t>(m_resultPositions->positionAt(line)));
}

void MainWindow::toggleDetailsPage() {
    m_detailsShown = !m_detailsShown;
    if (m_detailsShown) {
        m_detailsPage->show();
        m_priceLabel->move(m_priceLabel->x(), m_priceHeading->y());
        m_publisherLabel->move(m_publisherLabel->x(), m_publisherHeading->y());
        m_creatorLabel->move(m_creatorLabel->x(), m_creatorHeading->y());
    } else {
        hideDetailsPage();
    }
    if (m_resultPositions->rowCount() > 0) {
        if (selectedLine() < 0)
            selectLineQuietly(0);
        showChosenLine();
    }
    // Once the page shows its record, so that the title is what a screen reader reads.
    if (m_detailsShown)
        enterDetailsPage();
}

bool MainWindow::handleKey(int key) {
    // Shift, Ctrl and Alt are not looked at: Shift+Enter is Enter.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_resultPositions->rowCount() > 0)
            toggleDetailsPage();
        return true;
    case Qt::Key_Escape:
        hideDetailsPage();
        m_detailsShown = false;
        return true;
    case Qt::Key_F3:
        // The focus moves to the search edit, and the key still goes on to the control it came from.
        m_searchPage->setCovered(false);
        m_searchEdit->setFocus(Qt::ShortcutFocusReason);
        return false;
    default:
        return false;
    }
}

// Any button arms the drag; only a held left button moves the window.
void MainWindow::startDrag(QPoint at) {
    m_dragOrigin = at;
    if (!isMaximized())
        m_dragActive = true;
}

// The window stands where the pointer's whole travel since the press puts it, rounded once. The
// pointer's place on the element would do at 100 %, where the element moves with the window
// by whole pixels; at 150 % a screen pixel is two thirds of the window's unit, and adding up
// rounded steps drifts by a pixel every few hundred. Nothing keeps the window on the screen.
void MainWindow::followDrag() {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !m_dragActive)
        return;
    const QPoint travel = (m_dragPointer - m_dragPointerStart).toPoint();
    move(m_dragWindowStart.x() + travel.x(), y());
    move(x(), m_dragWindowStart.y() + travel.y());
}

void MainWindow::endDrag() {
    m_dragActive = false;
}

void MainWindow::minimizeWindow() {
    showMinimized();
}

// Closing the main window ends the program; nothing is asked and nothing is saved.
void MainWindow::closeWindow() {
    close();
}

// A page that cannot be opened (no file, no viewer) is said so; one that opens comes to the front.
void MainWindow::openRulesPage() {
    if (!Platform::openDocument(m_paths.rulesPath)) {
        Platform::showError(QStringLiteral("Cannot open %1").arg(Platform::pathText(m_paths.rulesPath)));
        return;
    }
    stepBackForViewer();
}

// The viewer's window would open behind a window that stays on top. The catalogue stops staying
// on top until the user has left it and come back to it.
void MainWindow::stepBackForViewer() {
    if (QWindow* shown = windowHandle())
        shown->setFlag(Qt::WindowStaysOnTopHint, false);
    m_steppedBack = true;
    m_leftForViewer = false;
}

void MainWindow::changeEvent(QEvent* event) {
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
