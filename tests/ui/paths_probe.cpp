// Finds the program's files as the program does, from the bytes the system hands over (argv and
// the program's own file), and prints them in hex: the program folder, the catalogue in use, and
// whether that is a file. The start-up tests run copies of it from folders with odd names.

#include "startup/paths.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printHex(const std::string& bytes) {
    for (unsigned char byte : bytes)
        std::printf("%02x", byte);
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tamvelor::AppPaths paths = tamvelor::locateFiles(tamvelor::runningProgramFile(), arguments);
    printHex(paths.appDir);
    printHex(paths.catalogPath);
    std::printf("%s\n", tamvelor::isFile(paths.catalogPath) ? "file" : "none");
    return 0;
}
