// The discs' pictures on the shop's side, through the built executable: check tells of pictures
// in covers/ that no disc names or that the window never shows (and with --covers of discs
// without one); import copies the pictures a column "Обложка" names to covers/ beside the
// catalogue it writes, and only when the import succeeds.

#include "cat_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamvelor::cat {
namespace {

namespace fs = std::filesystem;
using test::cp;

// Binary mode keeps the bytes exact for comparison. A file that can't be opened gives an empty
// string, so a missing picture shows up as unequal contents.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Going through u8string makes the path take the bytes as UTF-8 on every platform; a plain char
// string would be read in the platform's own narrow encoding, which would spoil names such as
// "Игра-2.jpg" on Windows.
fs::path utf8Path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Makes the parent folders first, so writing the first picture is also what creates covers/.
// Binary mode keeps "\r\n" in a table from being changed on Windows.
void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sample's first lines (which check finds nothing in) with the StockIds given, UTF-8.
std::string catalogueWithIds(const std::vector<std::string>& ids) {
    // The sample must have at least as many lines as there are ids, since each id takes the next
    // line.
    std::istringstream sample(readFile(fs::path(TAMVELOR_EXAMPLES) / "bdcd.txt"));
    std::string bytes;
    std::string line;
    for (const std::string& id : ids) {
        std::getline(sample, line);
        // The StockId lies between the first and the second "&&". In "0&&8&&Title" the first is at
        // 1, so from is 3 and the next is at 4: "0&&" and "&&Title" are kept and the 8 is
        // replaced.
        const std::size_t from = line.find("&&") + 2;
        // Only the id goes through cp: the rest of the line is already in the sample's own bytes.
        bytes += line.substr(0, from) + cp(id) + line.substr(line.find("&&", from)) + "\n";
    }
    return bytes;
}

// The id at index i stands on line i + 1 of the catalogue, which is what messages such as
// "bdcd.txt:2" refer to. With no pictures listed, covers/ does not exist at all.
struct CoverCheckCase {
    const char* name;
    std::vector<std::string> ids;
    std::vector<std::string> pictures; // files in covers/, UTF-8 names
    const char* options;
    int exitCode;
    std::vector<std::string> told; // in the output, "DIR" standing for the test's folder
    std::vector<std::string> notTold{};
};

// Holds no state: each case works in its own temporary folder. The table below and the
// case-sensitive one share this suite, told apart by their prefixes.
class CatCheckCovers : public ::testing::TestWithParam<CoverCheckCase> {};

TEST_P(CatCheckCovers, TellsOfPicturesAndDiscs) {
    const CoverCheckCase& c = GetParam();
    test::TempDir dir;
    dir.write("bdcd.txt", catalogueWithIds(c.ids));
    // The files hold just the word "picture", not an image: the cases turn on file names alone.
    for (const std::string& picture : c.pictures)
        writeFile(dir.path() / "covers" / utf8Path(picture), "picture");
    const std::string folder = test::pathBytes(dir.path());
    const auto run = test::runCatExecutable(std::string("check ") + c.options + " '" + folder + "/bdcd.txt'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    // JSON output writes the folder as a JSON string does (Windows's backslashes escaped).
    const bool json = std::string_view(c.options).find("--json") != std::string_view::npos;
    // dump() escapes the folder and puts quotes round it; the quotes are cut off because the path
    // stands inside a longer string. The folder C:\t is dumped as "C:\\t", 7 characters, of which
    // the middle 5 are kept.
    const std::string quotedFolder = nlohmann::json(folder).dump();
    const std::string shownFolder = json ? quotedFolder.substr(1, quotedFolder.size() - 2) : folder;
    const auto withFolder = [&](std::string text) {
        // The search goes on after the inserted folder, so a folder whose own name has "DIR" in it
        // is not expanded again without end.
        for (std::size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at + shownFolder.size()))
            text.replace(at, 3, shownFolder);
        return text;
    };
    // Texts are looked for anywhere in the output, so neither their order nor further messages
    // matter here; unwanted messages are caught by notTold.
    for (const std::string& text : c.told)
        EXPECT_NE(run.out.find(withFolder(text)), std::string::npos) << withFolder(text) << "\n" << run.out;
    for (const std::string& text : c.notTold)
        EXPECT_EQ(run.out.find(withFolder(text)), std::string::npos) << withFolder(text) << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatCheckCovers,
    ::testing::Values(
        CoverCheckCase{"NoFolder", {"1", "2"}, {}, "", 0, {"Замечаний нет."}},
        CoverCheckCase{"NoFolderAndEveryDisc",
                       {"1", "2"},
                       {},
                       "--covers",
                       1,
                       {"DIR/covers/: рядом с каталогом нет папки covers/: ни у одного диска нет картинки"}},
        CoverCheckCase{
            "EveryPictureNamed", {"1", "22"}, {"1.jpg", "22.PNG", "notes.txt"}, "--covers", 0, {"Замечаний нет."}},
        CoverCheckCase{
            "CyrillicCode", {"Игра-2"}, {"Игра-2.jpg"}, "--covers --json", 1, {"stock-id-not-number"}, {"cover"}},
        CoverCheckCase{"PictureNoDiscNames",
                       {"1", "2"},
                       {"1.jpg", "7.jpeg", "Thumbs.db"},
                       "",
                       1,
                       {"DIR/covers/7.jpeg: ни у одного диска нет кода «7»: картинку никто не увидит"},
                       {"Thumbs.db", "bdcd.txt:2"}},
        CoverCheckCase{"PictureAfterAnother",
                       {"1"},
                       {"1.jpg", "1.png"},
                       "",
                       1,
                       {"DIR/covers/1.png: программа не покажет эту картинку: у диска с кодом «1» она показывает "
                        "DIR/covers/1.jpg"}},
        CoverCheckCase{"DiscsWithout",
                       {"1", "2", "", "a:b"},
                       {"1.jpg"},
                       "--covers",
                       1,
                       {"bdcd.txt:2: у диска нет картинки: в DIR/covers/ нет файла 2.jpg, .jpeg или .png",
                        "bdcd.txt:3: код пуст: у диска не может быть картинки",
                        "bdcd.txt:4: код «a:b» не может быть именем файла: у диска не может быть картинки"},
                       {"bdcd.txt:1:"}},
        CoverCheckCase{"Json",
                       {"1"},
                       {"9.png"},
                       "--json",
                       1,
                       {R"({"type":"finding","line":0,"file":"DIR/covers/9.png","kind":"unused-cover","message":)"}}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32 // the file system there does not tell capitals from small letters
// 22.PNG is accepted above, but mixed capitals are not, and this is told even without --covers
// although the name matches disc 1.
INSTANTIATE_TEST_SUITE_P(
    CaseSensitive, CatCheckCovers,
    ::testing::Values(CoverCheckCase{
        "ExtensionSpelling",
        {"1"},
        {"1.Jpg"},
        "",
        1,
        {"DIR/covers/1.Jpg: программа не видит эту картинку: она ищет расширения .jpg, .jpeg и .png "
         "строчными или прописными буквами, а здесь .Jpg"}}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// A catalogue from the standard input has no folder beside it.
TEST(CatCheckCovers, EveryDiscNeedsACatalogueFile) {
    test::TempDir dir;
    dir.write("bdcd.txt", catalogueWithIds({"1"}));
    // The shell opens the file and the program is given only "-". Exit code 2 sets this refusal
    // apart from the 1 that findings give.
    const auto run = test::runCatExecutable("check --covers - < '" + test::pathBytes(dir.path() / "bdcd.txt") + "'");
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("--covers — только для файла каталога"), std::string::npos) << run.out;
}

// One table to import and what must be found in out/covers/ afterwards.
struct CoverImportCase {
    const char* name;
    std::string rows; // after the header "Код;Название;Обложка", UTF-8; "DIR" is the test's folder
    bool toFile;      // -o out/bdcd.txt, else the standard output
    int exitCode;
    // Must be listed in name order, because the names are compared with a sorted directory
    // listing.
    std::vector<std::pair<std::string, std::string>> copied; // out/covers/NAME: the picture it holds
    std::vector<std::string> told;
};

class CatImportCovers : public ::testing::TestWithParam<CoverImportCase> {};

// The table lies in table/ and the catalogue goes to out/, so that a picture copied beside the
// wrong one of them is noticed.
TEST_P(CatImportCovers, CopiesPicturesBesideTheCatalogue) {
    const CoverImportCase& c = GetParam();
    test::TempDir dir;
    const std::string folder = test::pathBytes(dir.path());
    writeFile(dir.path() / "table" / "pics" / "a.jpg", "JPEG a");
    writeFile(dir.path() / "table" / "pics" / "b.PNG", "PNG b");
    writeFile(dir.path() / "table" / "pics" / "c.gif", "GIF c");
    // A folder with an accepted extension: only a look at what the path is, not at its name, can
    // turn it down.
    fs::create_directories(dir.path() / "table" / "pics" / "folder.jpg");
    // Only out/ is made beforehand; out/covers/ is left for the import to create.
    fs::create_directories(dir.path() / "out");
    std::string rows = c.rows;
    for (std::size_t at = rows.find("DIR"); at != std::string::npos; at = rows.find("DIR", at + folder.size()))
        rows.replace(at, 3, folder);
    writeFile(dir.path() / "table" / "stock.csv", "Код;Название;Обложка\r\n" + rows);
    const auto run = test::runCatExecutable("import '" + folder + "/table/stock.csv'" +
                                            (c.toFile ? " -o '" + folder + "/out/bdcd.txt'" : std::string()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    for (const std::string& text : c.told)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    std::vector<std::string> names;
    // directory_iterator throws on a missing folder, so that is checked first. A missing folder
    // then counts as an empty one, which suits the cases that copy nothing.
    if (fs::exists(dir.path() / "out" / "covers"))
        for (const auto& entry : fs::directory_iterator(dir.path() / "out" / "covers"))
            names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : c.copied) {
        expected.push_back(name);
        EXPECT_EQ(readFile(dir.path() / "out" / "covers" / name), bytes) << name;
    }
    // Comparing the whole list also catches pictures copied beyond the expected ones, which the
    // loop above can't see.
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(fs::exists(dir.path() / "table" / "covers"));
    // Checked only where a catalogue was to be written: a missing file reads as empty and would
    // pass without proving anything.
    if (c.toFile && c.exitCode == 0) {
        EXPECT_EQ(readFile(dir.path() / "out" / "bdcd.txt").find("pics"), std::string::npos)
            << "the picture's path is no field of the catalogue";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatImportCovers,
    ::testing::Values(
        CoverImportCase{"Copied",
                        "1;Альфа;pics/a.jpg\r\n2;Бета;pics/b.PNG\r\n3;Гамма;\r\n",
                        true,
                        0,
                        {{"1.jpg", "JPEG a"}, {"2.png", "PNG b"}},
                        {"Скопировано картинок: 2."}},
        CoverImportCase{"AbsolutePath", "5;Альфа;DIR/table/pics/a.jpg\r\n", true, 0, {{"5.jpg", "JPEG a"}}, {}},
        CoverImportCase{
            "NotCopied",
            "1;Альфа;pics/none.jpg\r\n2;Бета;pics/c.gif\r\n3;Гамма;pics/folder.jpg\r\na:b;Дельта;pics/a.jpg\r\n"
            ";Эпсилон;pics/a.jpg\r\n4;Дзета;pics/a.jpg\r\n4;Эта;pics/b.PNG\r\n",
            true,
            0,
            {{"4.jpg", "JPEG a"}},
            {"stock.csv:2:3: «Обложка»: картинки pics/none.jpg нет, она не скопирована",
             "stock.csv:3:3: «Обложка»: у картинки pics/c.gif расширение не .jpg, .jpeg или .png",
             "stock.csv:4:3: «Обложка»: pics/folder.jpg — не файл картинки",
             "stock.csv:5:3: «Обложка»: код «a:b» не может быть именем файла: картинке pics/a.jpg не дать имени",
             "stock.csv:6:3: «Обложка»: у записи нет кода",
             "stock.csv:8:3: «Обложка»: для кода «4» уже взята картинка из строки 7: pics/b.PNG не скопирована",
             "Скопировано картинок: 1."}},
        CoverImportCase{"FailedImportCopiesNothing",
                        "1;Альфа;pics/a.jpg\r\n2;Игра 🎮;pics/b.PNG\r\n",
                        true,
                        1,
                        {},
                        {"Ничего не записано"}},
        CoverImportCase{"StandardOutput",
                        "1;Альфа;pics/a.jpg\r\n",
                        false,
                        0,
                        {},
                        {"картинки из столбца «Обложка» не скопированы: каталог выведен на стандартный вывод"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamvelor::cat
