#pragma once

#include <istream>
#include <ostream>

namespace tamvelor::cat {

// tamvelor-cat's whole command line: parses the arguments, runs one command and gives the exit
// status (0; 1 when check has findings or search finds nothing; 2 for unreadable files, wrong
// arguments and failed writes). `in` is what "-" names: the standard input.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in);

// The same with nothing on the standard input.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tamvelor::cat
