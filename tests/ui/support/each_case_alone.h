#pragma once

// Runs every case of a Qt Test object, each data row included, in a process of its own, so that
// no case passes by what an earlier case left behind in the process (an accessibility factory,
// an interface Qt keeps for an element).

class QObject;

namespace tamvelor::test {

// With arguments, runs the test in this process as Qt Test does. Without, lists the cases and
// runs each alone in a child process; returns the number of cases that failed.
int runEachCaseAlone(QObject& test, int argc, char** argv);

} // namespace tamvelor::test
