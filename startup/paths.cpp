/*
 * Derives the program's folder from its file name, then builds the catalogue and rules paths on
 * it.
 */
#include "paths.h"

#include "catalogue/input_file.h"

namespace tamvelor {

std::string programFolder(const std::string& programFile) {
    const auto cut = programFile.find_last_of('/');
    // A bare file name lies in the working folder.
    std::string folder = cut == std::string::npos ? std::string(".") : programFile.substr(0, cut + 1);
    // The cut keeps its slash, so only the bare-name case gets one here: "tamvelor" gives "./".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

AppPaths locateFiles(const std::string& programFile, const std::vector<std::string>& arguments) {
    AppPaths paths;
    paths.appDir = programFolder(programFile);
    paths.catalogPath = paths.appDir + "bdcd.txt";
    paths.rulesPath = paths.appDir + "rules.html";
    // The argument is not checked here; startProgram tests the path that results.
    if (!isFile(paths.catalogPath))
        paths.catalogPath = arguments.empty() ? std::string() : arguments.front();
    return paths;
}

} // namespace tamvelor
