#pragma once

// Where the window finds the program's files. Start-up works them out and hands them over as a
// value; the window never looks for them itself.

#include <string>

namespace tamvelor {

struct AppPaths {
    std::string appDir;      // the program's folder, ending in the path separator
    std::string catalogPath; // the catalogue in use; empty when there is none
    std::string rulesPath;   // rules.html beside the program
};

} // namespace tamvelor
