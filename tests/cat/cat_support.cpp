#include "cat_support.h"

#include "tools/cat/cli.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace tamvelor::test {

std::string catData(const std::string& name) {
    return std::string(TAMVELOR_TEST_DATA) + "/cat/" + name;
}

std::vector<std::string> CatRun::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

CatRun runCat(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tamvelor-cat"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    CatRun run;
    run.exitCode = cat::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

CatRun runCatExecutable(const std::string& shellArgs) {
    const std::string command = std::string("'") + TAMVELOR_CAT_EXE + "' " + shellArgs + " 2>&1";
    CatRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tamvelor::test
