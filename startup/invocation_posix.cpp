// How the program was started, where the system hands over bytes: the arguments as they are,
// and the program's own file from /proc/self/exe.

#include "startup/paths.h"
#include "ui/platform.h"

#include <QApplication>

#include <unistd.h>

namespace tamvelor {

std::string runningProgramFile() {
    // readlink does not say how long the name is; a name that fills the buffer may be cut.
    for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 4) {
        std::string name(size, '\0');
        const ssize_t got = ::readlink("/proc/self/exe", name.data(), name.size());
        if (got < 0)
            return {};
        if (static_cast<std::size_t>(got) < name.size()) {
            name.resize(static_cast<std::size_t>(got));
            return name;
        }
    }
    return {};
}

Invocation programInvocation(int argc, char* argv[]) {
    Invocation invocation;
    // The bytes themselves: a name in Windows-1251 would not survive a trip through text.
    for (int i = 1; i < argc; ++i)
        invocation.arguments.emplace_back(argv[i]);
    invocation.programFile = runningProgramFile();
    if (invocation.programFile.empty())
        invocation.programFile = Platform::pathBytes(QApplication::applicationFilePath());
    return invocation;
}

} // namespace tamvelor
