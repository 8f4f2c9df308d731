#include "tools/cat/cli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A closed pipe ends the program as usual (SIGPIPE); where that signal is ignored, the
    // write fails and the failure is reported.
    return tamvelor::cat::runCli(argc, argv, std::cout, std::cerr, std::cin);
}
