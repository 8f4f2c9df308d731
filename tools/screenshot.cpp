// Renders the main window on a catalogue without a screen and saves it as a PNG, so that the
// README can show the program before anyone builds it.
//
//   QT_QPA_PLATFORM=offscreen tamvelor_screenshot examples/bdcd.txt docs/screenshot.png

#include "startup/paths.h"
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamvelor");
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: tamvelor_screenshot CATALOGUE OUTPUT.png\n");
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
    if (auto* results = window.findChild<QAbstractItemView*>("LB1"); results && results->model()->rowCount() > 0)
        results->setCurrentIndex(results->model()->index(0, 0));
    QApplication::processEvents();

    if (!window.grab().save(arguments[2], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
