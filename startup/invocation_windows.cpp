// How the program was started, on Windows: files are named in UTF-16, which the toolkit keeps
// whole, and become UTF-8 bytes for the core.

#include "startup/paths.h"
#include "ui/platform.h"

#include <QApplication>

namespace tamvelor {

std::string runningProgramFile() {
    return Platform::pathBytes(QApplication::applicationFilePath());
}

Invocation programInvocation(int /*argc*/, char* /*argv*/[]) {
    Invocation invocation;
    for (const QString& argument : QApplication::arguments().mid(1))
        invocation.arguments.push_back(Platform::pathBytes(argument));
    invocation.programFile = runningProgramFile();
    return invocation;
}

} // namespace tamvelor
