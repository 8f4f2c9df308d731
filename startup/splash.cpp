/*
 * Draws a fixed-size loading window and turns the loader's byte counts into progress bar values.
 * The constructor sets size and font before building the child widgets, then places the window on
 * its screen. During loading, setMaximum picks a shift that brings the file size into int range,
 * and setPosition applies the same shift, so the maximum has to come first.
 */
#include "splash.h"

#include "ui/main_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <climits>

namespace tamvelor {
namespace {

QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    setWindowTitle("SplashForm");
    setFixedSize(242, 138);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setFont(pixelFont("Tahoma", 11, false));
    // The bevel takes rect(), so the fixed size must be set by now.
    createControls();
    // Centred on the desktop by the program itself: without a window manager, or with one that
    // places new windows by its own rule, it would stand wherever that puts it.
    const QRect desktop = screen()->geometry();
    // The position is worked out from sizes alone; the corner is added for a screen that does not
    // start at 0,0.
    move(desktop.topLeft() + firstWindowPosition(desktop.size(), size()));
}

void SplashWindow::createControls() {
    m_bevel = new QFrame(this);
    m_bevel->setObjectName("Bevel1");
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    m_bevel->setGeometry(rect());

    m_title = new QLabel(this);
    m_title->setObjectName("Label1");
    m_title->setGeometry(16, 24, 210, 58);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(pixelFont("Tahoma", 24, true));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title->setText(QString::fromUtf8(" Каталог дисков ") + QLatin1String(kShopAddress));

    m_loading = new QLabel(QString::fromUtf8("Загружается..."), this);
    m_loading->setObjectName("Label2");
    m_loading->setGeometry(8, 116, 78, 13);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("pb1");
    m_bar->setGeometry(88, 117, 149, 13);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
}

int SplashWindow::barValue(std::uint64_t bytes) const {
    return static_cast<int>(bytes >> m_shift);
}

void SplashWindow::setMaximum(std::uint64_t bytes) {
    m_shift = 0;
    // 3 GiB, 3221225472 bytes, is over INT_MAX, so one shift halves it to 1610612736. A maximum of
    // 0 leaves the range 0 to 0, which Qt shows as a busy bar.
    while ((bytes >> m_shift) > static_cast<std::uint64_t>(INT_MAX))
        ++m_shift;
    m_bar->setRange(0, barValue(bytes));
}

void SplashWindow::setPosition(std::uint64_t bytes) {
    m_bar->setValue(barValue(bytes));
}

void SplashWindow::processEvents() {
    QApplication::processEvents();
}

} // namespace tamvelor
