#pragma once

#include <string>
#include <vector>

namespace tamvelor::test {

// A fixture catalogue of the command-line tool's tests.
std::string catData(const std::string& name);

struct CatRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// Runs tamvelor-cat's command line in-process; `args` follow the program name.
CatRun runCat(const std::vector<std::string>& args);

// Runs the built executable through the shell, so arguments pass as real UTF-8 bytes of argv;
// stderr is joined to stdout. `shellPrefix` runs first in the same shell (a ulimit, say).
CatRun runCatExecutable(const std::string& shellArgs, const std::string& shellPrefix = "");

// Runs a POSIX shell line with $CAT naming the built executable and $DATA the fixtures' folder;
// gives what the line writes to stdout and the line's exit status.
CatRun runCatShell(const std::string& script);

} // namespace tamvelor::test
