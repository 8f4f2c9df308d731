#pragma once

#include <ostream>

namespace tamvelor::cat {

// tamvelor-cat's whole command line: parses the arguments, runs one command and gives the exit
// status (0, 1 when check has findings, 2 for unreadable files and wrong arguments).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tamvelor::cat
