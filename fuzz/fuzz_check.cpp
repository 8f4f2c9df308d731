// tamvelor-cat's command line on arbitrary bytes: as a catalogue (and vocabulary files) handed to
// check and search, and as the arguments themselves. Whatever comes in, the exit code is one of
// the three, check's code agrees with its findings, and no control byte from the file reaches
// the output raw.

#include "fuzz_check.h"
#include "tools/cat/cli.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One folder per process, so that parallel fuzzing jobs do not share files.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("tamvelor_fuzz_check." + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const fs::path path = workFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

struct Run {
    int code;
    std::string out;
    std::string err;
};

Run runCli(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tamvelor-cat"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = tamvelor::cat::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// A loop over every byte of the output guides nothing, so it stays out of the coverage, whose
// per-byte hooks cost it several times its own work.
#if defined(__clang__)
#define TAMVELOR_NOT_COVERED __attribute__((no_sanitize("coverage")))
#else
#define TAMVELOR_NOT_COVERED
#endif

// Lines of text: tabs and line ends aside, nothing below 0x20 and no DEL.
TAMVELOR_NOT_COVERED bool isText(const std::string& output) {
    for (unsigned char byte : output)
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
            return false;
    return true;
}

const char* const kWords[] = {
    "check",    "dump",   "search", "--genres",       "--vendors", "--text", "--publisher", "--genre",
    "--preset", "--json", "-h",     "--version",      "@",         "",       "-t",          "-p",
    "-g",       "-j",     "-V",     "--max-findings", "-"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        // Arguments: known words, the catalogue's name ("@") and raw strings, in any order.
        const std::string catalogue = writeFile("bdcd.txt", "0&&1&&A&&B&&&&&&&&&&&&&&&&&&\n");
        std::vector<std::string> args;
        const int count = input.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < count; ++i) {
            if (input.ConsumeBool()) {
                args.push_back(input.ConsumeRandomLengthString(12));
            } else {
                const std::string word = input.PickValueInArray(kWords);
                args.push_back(word == "@" ? catalogue : word);
            }
        }
        const Run run = runCli(args);
        CHECK(run.code == 0 || run.code == 1 || run.code == 2);
        // 1: check has findings, or search finds nothing.
        CHECK(run.code != 1 || (!args.empty() && (args[0] == "check" || args[0] == "search")));
        return 0;
    }
    case 1: {
        // Search over any catalogue: the titles found are shown, never sent raw.
        const std::string text = input.ConsumeRandomLengthString(4);
        const std::string catalogue = writeFile("bdcd.txt", input.ConsumeRemainingBytesAsString());
        const Run run = runCli({"search", catalogue, "--preset", "--text", text});
        CHECK(run.code == 0 || run.code == 1 || run.code == 2);
        CHECK(isText(run.out));
        return 0;
    }
    default: {
        std::vector<std::string> args{"check"};
        if (input.ConsumeBool())
            args.insert(args.end(), {"--genres", writeFile("genre.txt", input.ConsumeRandomLengthString(64))});
        if (input.ConsumeBool())
            args.insert(args.end(), {"--vendors", writeFile("vendor.txt", input.ConsumeRandomLengthString(64))});
        args.push_back(writeFile("bdcd.txt", input.ConsumeRemainingBytesAsString()));
        const Run run = runCli(args);
        CHECK(run.code == 0 || run.code == 1);
        CHECK(isText(run.out));
        CHECK(isText(run.err));
        // The closing line counts the findings; no findings, no exit code 1. Only the last line:
        // a finding may quote a field that holds the same words.
        CHECK((run.code == 0) == run.out.ends_with(". Замечаний нет.\n"));
        return 0;
    }
    }
}
