#include "startup.h"

#include "desktop_setup.h"
#include "paths.h"
#include "splash.h"
#include "ui/accessibility/accessible_factory.h"
#include "ui/main_window.h"
#include "ui/platform.h"

#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tamvelor {
namespace {

// glibc gives each thread that allocates a heap of its own (the loader's, the search's, the
// pictures' loader), and such heaps keep what was freed in them: about 1 MB after the typing
// script at 65,535 records, measured while each search still started a thread of its own. The
// program's threads are few and allocate little: they share one.
void shareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace

std::unique_ptr<MainWindow> startProgram(const std::string& programFile, const std::vector<std::string>& arguments) {
    shareOneHeap();
    // Before the first widget, the splash or a message box: a screen reader keeps the first
    // interface it was given for an element.
    installAccessibleFactory();
    loadQtTranslations();
    registerMissingFonts();
    const AppPaths paths = locateFiles(programFile, arguments);
    if (!isFile(paths.catalogPath)) {
        Platform::showMessage(QString::fromUtf8("Критическая ошибка"), QString::fromUtf8("Файл базы данных не найден"));
        return nullptr;
    }

    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    // Painted now: no event loop runs until the main window is ready.
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName("Tamvelor");
    auto window = std::make_unique<MainWindow>(paths, splash.get());

    splash->hide();
    splash.reset();
    return window;
}

} // namespace tamvelor
