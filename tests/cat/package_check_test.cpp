/*
 * Runs the shell function check_packaged_catalogue on small catalogues and on the sample one. Each
 * case becomes a bash script in a temporary folder that makes bdcd.txt, sources package-check.sh
 * and calls the function; the test then checks the exit status and looks for phrases in the
 * output.
 */
#include "cat_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tamvelor::cat {
namespace {

#ifndef _WIN32 // the package scripts are bash

struct PackageCase {
    const char* name;
    // printf makes CR LF of \\r\\n and a NUL of \\0, a byte this C string could not hold itself.
    // The text may contain no single quote and no stray percent sign.
    const char* catalogue; // printf's format: the catalogue's bytes; empty: the sample catalogue
    const char* force;     // "yes" or "no"
    int exitCode;
    std::vector<const char*> says;
};

class PackageCheck : public ::testing::TestWithParam<PackageCase> {};

// The check scripts/package and scripts/package-windows run on the catalogue they put in: a
// finding that loses or moves data refuses it, naming the findings, unless --force; other
// findings are told and the catalogue packed.
TEST_P(PackageCheck, RefusesWhatLosesData) {
    const PackageCase& c = GetParam();
    test::TempDir dir;
    // An empty string is the sign to copy the sample.
    const std::string make = *c.catalogue ? std::string("printf '") + c.catalogue + "' > bdcd.txt"
                                          : "cp \"$DATA/../../../examples/bdcd.txt\" bdcd.txt";
    // $DATA and $CAT are expanded by the inner bash, so they must be in its environment. 2>&1
    // brings both streams into run.out.
    dir.write("run.sh", "cd '" + dir.path().string() + "' && " + make +
                            " && . \"$DATA/../../../scripts/package-check.sh\" && "
                            "check_packaged_catalogue \"$CAT\" bdcd.txt " +
                            c.force + " 2>&1\n");
    const auto run = test::runCatShell("bash '" + (dir.path() / "run.sh").string() + "'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    // The phrases also tell a real refusal from a script that failed earlier with the same status.
    for (const char* says : c.says)
        EXPECT_NE(run.out.find(says), std::string::npos) << "not said: " << says << "\n" << run.out;
}

// A record has twelve separators; the second line of MovedFieldsAreRefused has eleven, and "tail"
// is the 4 bytes after the last line end.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, PackageCheck,
    ::testing::Values(PackageCase{"SampleIsPacked", "", "no", 0, {"bdcd.txt has no findings"}},
                      PackageCase{
                          "MovedFieldsAreRefused",
                          "0&&1&&A&&B&&G&&S&&L&&R&&1&&100&&V&&C&&\\r\\n1&&A&&B&&G&&S&&L&&R&&1&&100&&V&&C&&\\r\\ntail",
                          "no",
                          1,
                          {"findings that lose or move data", "line 2: в строке 11 разделителей",
                           "line 3: 4 байта после последнего перевода строки", "pack it anyway with --force"}},
                      PackageCase{"Utf8TextIsRefused",
                                  "0&&1&&\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0&&B&&G&&S&&L&&R&&1&&100&&V&&C&&\\r\\n",
                                  "no",
                                  1,
                                  {"line 1:", "UTF-8"}},
                      PackageCase{"ForcePacksAnyway",
                                  "0&&1&&A\\0B&&B&&G&&S&&L&&R&&1&&100&&V&&C&&\\r\\n",
                                  "yes",
                                  0,
                                  {"line 1: байт NUL", "--force: packing it anyway."}},
                      PackageCase{"FindingsThatLoseNothingAreTold",
                                  "0&&1&&A&&B&&G&&S&&L&&R&&1&&abc&&V&&C&&\\r\\n",
                                  "no",
                                  0,
                                  {"findings that lose no data", "line 1:"}}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace tamvelor::cat
