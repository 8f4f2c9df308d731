#pragma once

// The program's start: find the files, show the splash while the main window is created.

#include <memory>
#include <string>
#include <vector>

namespace tamvelor {

class MainWindow;

// Runs the start-up up to the event loop. No window comes back when there is no catalogue
// file: the message box has been shown and the program ends with status 0.
std::unique_ptr<MainWindow> startProgram(const std::string& programFile, const std::vector<std::string>& arguments);

} // namespace tamvelor
