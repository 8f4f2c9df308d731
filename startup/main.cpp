#include "startup/paths.h"
#include "startup/startup.h"
#include "ui/platform.h"
#include "ui/umain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Takes the toolkit's own options out of argv.
    QApplication app(argc, argv);
    std::vector<std::string> arguments;
    std::string programFile;
#ifdef __linux__
    // The bytes themselves: a name in Windows-1251 would not survive a trip through text.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    programFile = tamvelor::runningProgramFile();
#else
    // Windows names files in UTF-16, which the toolkit keeps whole.
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(tamvelor::Platform::pathBytes(argument));
#endif
    if (programFile.empty())
        programFile = tamvelor::Platform::pathBytes(QApplication::applicationFilePath());

    auto window = tamvelor::startProgram(programFile, arguments);
    if (!window)
        return 0;
    window->show();
    QApplication::exec();
    return 0;
}
