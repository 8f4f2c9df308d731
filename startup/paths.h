#pragma once

// Where the program's files lie: its own folder, the catalogue in use and the rules page.

#include "ui/app_paths.h"

#include <string>
#include <vector>

namespace tamvelor {

// The folder of `programFile`, ending in a separator.
std::string programFolder(const std::string& programFile);

// bdcd.txt beside the program wins; otherwise the first argument names the catalogue,
// unchanged (relative to the working folder). Further arguments are ignored.
AppPaths locateFiles(const std::string& programFile, const std::vector<std::string>& arguments);

// Only a file counts: a folder of that name does not.
bool isFile(const std::string& path);

} // namespace tamvelor
