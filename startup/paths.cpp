#include "paths.h"

#include "catalogue/input_file.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace tamvelor {

std::string runningProgramFile() {
#ifdef __linux__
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
#endif
    return {};
}

std::string programFolder(const std::string& programFile) {
    const auto cut = programFile.find_last_of('/');
    // A bare file name lies in the working folder.
    std::string folder = cut == std::string::npos ? std::string(".") : programFile.substr(0, cut + 1);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

AppPaths locateFiles(const std::string& programFile, const std::vector<std::string>& arguments) {
    AppPaths paths;
    paths.appDir = programFolder(programFile);
    paths.catalogPath = paths.appDir + "bdcd.txt";
    paths.rulesPath = paths.appDir + "rules.html";
    if (!isFile(paths.catalogPath))
        paths.catalogPath = arguments.empty() ? std::string() : arguments.front();
    return paths;
}

} // namespace tamvelor
