/*
 * Hands the arguments and C++ streams, unsynchronised from stdio, to runCli().
 */
#include "tools/cat/cli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return tamvelor::cat::runCli(argc, argv, std::cout, std::cerr);
}
