#include "startup/startup.h"
#include "ui/umain.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(QFile::encodeName(argument).toStdString());

    auto window =
        tamvelor::startProgram(QFile::encodeName(QApplication::applicationFilePath()).toStdString(), arguments);
    if (!window)
        return 0;
    window->show();
    QApplication::exec();
    return 0;
}
