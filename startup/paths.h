#pragma once

// Where the program's files lie: its own folder, the catalogue in use and the rules page.

#include "catalogue/input_file.h" // isFile
#include "ui/app_paths.h"

#include <string>
#include <vector>

namespace tamvelor {

// Paths are bytes as the system names them, never a decoded text: a folder or a catalogue named
// in Windows-1251, or in bytes valid in no encoding, must still be found. They become text only
// where a box shows them.

// How the program was started, one implementation per platform chosen by the build:
// invocation_posix.cpp takes the bytes the system hands over, invocation_windows.cpp the
// toolkit's UTF-16 text turned into UTF-8.
struct Invocation {
    std::string programFile;
    std::vector<std::string> arguments; // after the program's own name
};
// Needs the QApplication, which has taken its own options out of argv.
Invocation programInvocation(int argc, char* argv[]);

// The running program's own file as the system names it (Linux: /proc/self/exe, its links
// followed; Windows: as the toolkit has it); empty where the system gives no such name.
std::string runningProgramFile();

// The folder of `programFile`, ending in a separator.
std::string programFolder(const std::string& programFile);

// bdcd.txt beside the program wins; otherwise the first argument names the catalogue,
// unchanged (relative to the working folder). Further arguments are ignored.
AppPaths locateFiles(const std::string& programFile, const std::vector<std::string>& arguments);

} // namespace tamvelor
