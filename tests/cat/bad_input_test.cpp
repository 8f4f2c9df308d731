#include "cat_support.h"
#include "test_support.h"

#include "catalogue/catalogue.h"
#include "tools/cat/commands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tamvelor::cat {
namespace {

using test::cp;
namespace fs = std::filesystem;

// A record every built-in list finds, with a StockId of its own.
std::string goodRecord(std::size_t id, std::string_view longDesc = "Description") {
    return test::recordLine({"0", std::to_string(id), cp("Название ") + std::to_string(id), "Title", cp("Гонки"),
                             cp("Коротко"), longDesc, "Windows", "1", "100", cp("Бука "), "Dev", ""});
}

std::string goodRecords(std::size_t count) {
    std::string bytes;
    for (std::size_t r = 1; r <= count; ++r)
        bytes += goodRecord(r);
    return bytes;
}

// A good record whose field `index` holds a NUL in its middle.
std::string nulInField(int index) {
    std::string line = goodRecord(1);
    std::size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = line.find("&&", at) + 2;
    return line.insert(at, 1, '\0');
}

struct BadInput {
    std::string name;
    // Makes the input in the test's folder and gives its path.
    std::function<std::string(const test::TempDir&)> make;
    std::optional<std::uint32_t> records; // what loads; no value: the file cannot be loaded
    int checkExit;
    std::string checkSays; // a part of check's output
    // Another program appends records while the file is read: at least `records` load, and
    // check may find the last line cut where the file ended at its opening.
    bool grows = false;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

std::function<std::string(const test::TempDir&)> file(std::string bytes) {
    return [bytes](const test::TempDir& dir) {
        return dir.write("bdcd.txt", bytes).string();
    };
}

class BadInputs : public testing::TestWithParam<BadInput> {};

// Whatever the file, the loader gives a catalogue or an error, never hangs or crashes, and
// tamvelor-cat check tells what is wrong in a few lines: no finding quotes a field whole.
TEST_P(BadInputs, LoadAndCheck) {
    const BadInput& c = GetParam();
    test::TempDir dir;
    const std::string path = c.make(dir);
    std::atomic<bool> stop = false;
    std::thread appender;
    if (c.grows)
        appender = std::thread([&] {
            std::ofstream out(path, std::ios::app | std::ios::binary);
            for (std::size_t r = *c.records + 1; !stop && r <= 50 * *c.records; ++r)
                out << goodRecord(r) << std::flush;
        });

    std::optional<std::uint32_t> loaded;
    try {
        loaded = Catalogue::load(path).recordCount();
    } catch (const CatalogueError&) {
    }
    const auto check = test::runCat({"check", path});
    stop = true;
    if (appender.joinable())
        appender.join();

    if (c.grows) {
        EXPECT_GE(loaded.value_or(0), *c.records);
        EXPECT_TRUE(check.exitCode == kExitOk || check.exitCode == kExitFindings) << check.out << check.err;
    } else {
        EXPECT_EQ(loaded, c.records);
        EXPECT_EQ(check.exitCode, c.checkExit) << check.out << check.err;
    }
    EXPECT_NE((check.out + check.err).find(c.checkSays), std::string::npos) << check.out << check.err;
    EXPECT_LT(check.out.size(), 64u * 1024);
}

std::vector<BadInput> badInputs() {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    std::string utf16 = "\xFF\xFE";
    for (char byte : std::string("0&&1&&Title&&T\n"))
        utf16 += {byte, '\0'};
    std::string hundredSeparators;
    for (int i = 0; i < 100; ++i)
        hundredSeparators += "f&&";

    std::vector<BadInput> cases = {
        {"EmptyFile", file(""), 0, kExitOk, "Записей: 0. Замечаний нет."},
        {"LfOnly", file("\n"), 1, kExitFindings, "пустая строка"},
        {"CrOnly", file("\r"), 0, kExitFindings, "в файле нет ни одного LF"},
        // The LF among them ends the first record at its NUL; the rest is a second line.
        {"All256ByteValues", file(allBytes + "\n"), 2, kExitFindings, "байт NUL (0x00) на позиции 1"},
        {"OneTenMegabyteLine", file(std::string(10 << 20, 'x') + "\n"), 1, kExitFindings,
         "в строке 0 разделителей «&&» вместо 12"},
        {"Records65535", file(goodRecords(65535)), 65535, kExitOk, "Записей: 65535. Замечаний нет."},
        {"Records65536", file(goodRecords(65536)), 65536, kExitOk, "Записей: 65536. Замечаний нет."},
        {"TwelveSeparators", file(goodRecord(1)), 1, kExitOk, "Замечаний нет."},
        {"ThirteenSeparators", file(goodRecord(1, "a&&b")), 1, kExitFindings, "последние 2 части"},
        {"FourteenSeparators", file(goodRecord(1, "a&&b&&c")), 1, kExitFindings, "последние 3 части"},
        {"HundredSeparators", file(hundredSeparators + "\n"), 1, kExitFindings, "в строке 100 разделителей"},
        {"AmpersandRun", file(std::string(39, '&') + "\n"), 1, kExitFindings, "в строке 19 разделителей"},
        {"Byte98", file(goodRecord(1, "a\x98z")), 1, kExitFindings, "байт 0x98 на позиции"},
        {"Utf8File", file("0&&1&&Название&&T\n0&&2&&Игра&&T\n"), 2, kExitFindings, "файл записан в UTF-8"},
        {"Utf16FileWithByteOrderMark", file(utf16), 1, kExitFindings, "файл записан в UTF-16 (LE"},
        {"FileThatGrowsWhileRead", file(goodRecords(20000)), 20000, kExitOk, "Записей: ", true},
        {"Folder", [](const test::TempDir& dir) { return dir.path().string(); }, std::nullopt, kExitError, "это папка"},
    };
#ifndef _WIN32
    // Links, pipes and devices as POSIX has them.
    const std::vector<BadInput> posix = {
        {"DanglingLink",
         [](const test::TempDir& dir) {
             fs::create_symlink(dir.path() / "gone.txt", dir.path() / "bdcd.txt");
             return (dir.path() / "bdcd.txt").string();
         },
         std::nullopt, kExitError, "нет такого файла"},
        // Opened without waiting for a writer: a pipe is no file and is refused at once.
        {"NamedPipe",
         [](const test::TempDir& dir) {
             const auto path = dir.path() / "bdcd.txt";
             ::mkfifo(path.c_str(), 0600);
             return path.string();
         },
         std::nullopt, kExitError, "не удаётся прочитать файл"},
        {"DevZero", [](const test::TempDir&) { return std::string("/dev/zero"); }, std::nullopt, kExitError,
         "не удаётся прочитать файл"},
    };
    cases.insert(cases.end(), posix.begin(), posix.end());
#endif
    static const char* const kFieldNames[] = {"Field0",    "StockId",  "RusName", "EngName", "Genre",
                                              "ShortDesc", "LongDesc", "SysReq",  "NumCD",   "Price",
                                              "Vendor",    "Creator",  "Field12"};
    // A NUL at the start of a field ends the record before it.
    for (int index = 0; index <= 12; ++index)
        cases.push_back({std::string("NulInField") + kFieldNames[index], file(nulInField(index)), 1, kExitFindings,
                         "байт NUL (0x00)"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

} // namespace
} // namespace tamvelor::cat
