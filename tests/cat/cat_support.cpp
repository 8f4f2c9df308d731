#include "cat_support.h"

#include "tools/cat/cli.h"

#include <array>
#include <cstdio>
#include <sstream>

#ifdef _WIN32
#include "catalogue/windows_api.h"
#else
#include <sys/wait.h>
#endif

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

namespace {

// Everything a command writes to its end of the pipe.
std::string readAll(FILE* pipe) {
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), got);
    return text;
}

} // namespace

#ifdef _WIN32

// The same through cmd.exe: it quotes with double quotes, and the command goes to it as UTF-16
// so that Cyrillic arguments survive whatever the code page.
CatRun runCatExecutable(const std::string& shellArgs, const std::string&) {
    std::string args = shellArgs;
    for (char& c : args)
        if (c == '\'')
            c = '"';
    const std::string command = std::string("\"\"") + TAMVELOR_CAT_EXE + "\" " + args + " 2>&1\"";
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, wide.data(), size);
    CatRun run;
    FILE* pipe = ::_wpopen(wide.c_str(), L"rb");
    if (!pipe)
        return run;
    run.out = readAll(pipe);
    run.exitCode = ::_pclose(pipe);
    // The tool writes text lines, which end in CR LF on Windows.
    for (std::size_t at = run.out.find("\r\n"); at != std::string::npos; at = run.out.find("\r\n", at))
        run.out.erase(at, 1);
    return run;
}

#else

namespace {

// What a shell command printed, and how it ended (-1 when it did not exit by itself).
CatRun runThroughShell(const std::string& command) {
    CatRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    run.out = readAll(pipe);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

CatRun runCatExecutable(const std::string& shellArgs, const std::string& shellPrefix) {
    return runThroughShell(shellPrefix + "'" + TAMVELOR_CAT_EXE + "' " + shellArgs + " 2>&1");
}

CatRun runCatShell(const std::string& script) {
    return runThroughShell("CAT='" + std::string(TAMVELOR_CAT_EXE) + "' DATA='" + TAMVELOR_TEST_DATA +
                           "/cat'; export CAT DATA; " + script);
}

#endif

} // namespace tamvelor::test
