// Renders the main window on a catalogue without a screen and saves it as a PNG, so that the
// README can show the program before anyone builds it. With --details the details page of the
// chosen disc is shown instead of the search page.
//
//   QT_QPA_PLATFORM=offscreen tamvelor_screenshot examples/bdcd.txt docs/screenshot.png [--details]

#include "startup/paths.h"
#include "ui/covers/cover_loader.h"
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// A disc's picture is read off the user-interface thread: the shot waits for it, when the
// catalogue has a covers folder to read it from.
void waitForPicture(tamvelor::MainWindow& window) {
    auto* covers = window.findChild<tamvelor::CoverLoader*>();
    if (!covers || !covers->hasFolder())
        return;
    QEventLoop loop;
    QObject::connect(covers, &tamvelor::CoverLoader::delivered, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamvelor");
    const QStringList arguments = QApplication::arguments();
    const bool details = arguments.size() == 4 && arguments[3] == QLatin1String("--details");
    if (arguments.size() != 3 && !details) {
        std::fprintf(stderr, "usage: tamvelor_screenshot CATALOGUE OUTPUT.png [--details]\n");
        return 2;
    }
    const QFileInfo catalogue(arguments[1]);
    tamvelor::AppPaths paths;
    paths.appDir = QFile::encodeName(catalogue.absolutePath() + "/").toStdString();
    paths.catalogPath = QFile::encodeName(catalogue.absoluteFilePath()).toStdString();
    paths.rulesPath = paths.appDir + "rules.html";

    tamvelor::MainWindow window(paths, nullptr);
    window.show();
    // The first result chosen, as a visitor would, so that the quick-info area has something.
    auto* results = window.findChild<QAbstractItemView*>("LB1");
    if (results && results->model()->rowCount() > 0) {
        results->setCurrentIndex(results->model()->index(0, 0));
        waitForPicture(window);
        if (details) {
            window.toggleDetailsPage();
            waitForPicture(window);
        }
    }
    QApplication::processEvents();

    if (!window.grab().save(arguments[2], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
