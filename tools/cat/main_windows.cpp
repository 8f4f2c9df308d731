#include "catalogue/windows_api.h"
#include "tools/cat/cli.h"

// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// The command line as UTF-8, like argv on Linux: the narrow argv Windows hands over is in the
// system's code page and loses every letter it lacks (Cyrillic on a Western system).
std::vector<std::string> utf8Arguments() {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        argument.pop_back(); // the terminating NUL
        arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    return arguments;
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    // The tool writes UTF-8; a console shows it as such.
    ::SetConsoleOutputCP(CP_UTF8);
    // "-" reads the catalogue's bytes as they are: no CR LF turned into LF.
    _setmode(_fileno(stdin), _O_BINARY);
    const std::vector<std::string> arguments = utf8Arguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return tamvelor::cat::runCli(static_cast<int>(argv.size()), argv.data(), std::cout, std::cerr, std::cin);
}
