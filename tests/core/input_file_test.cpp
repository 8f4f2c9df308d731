#include "catalogue/catalogue.h"
#include "catalogue/file_bytes.h"
#include "catalogue/input_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tamvelor {
namespace {

// What the core sees at a path, for every kind of thing that can lie there.
TEST(InputFile, PathKinds) {
    test::TempDir dir;
    const auto file = dir.write("bdcd.txt", "x");
    const test::UnopenablePath unopenable(dir.path() / "locked");
    EXPECT_EQ(pathKind(test::pathBytes(file)), PathKind::File);
    EXPECT_EQ(pathKind(test::pathBytes(dir.path())), PathKind::Folder);
    EXPECT_EQ(pathKind(test::pathBytes(dir.path() / "missing")), PathKind::Missing);
    EXPECT_EQ(pathKind(test::pathBytes(file / "below")), PathKind::Missing);
    EXPECT_EQ(pathKind(""), PathKind::Missing);
#ifdef _WIN32
    // A file another program holds locked is still a file.
    EXPECT_EQ(pathKind(test::pathBytes(unopenable.path())), PathKind::File);
#else
    EXPECT_EQ(pathKind(test::pathBytes(unopenable.path())), PathKind::Other);
#endif
    EXPECT_FALSE(InputFile::open(test::pathBytes(unopenable.path())));
    EXPECT_FALSE(InputFile::open(test::pathBytes(dir.path())));
    EXPECT_FALSE(InputFile::open(test::pathBytes(dir.path() / "missing")));
}

// Chunks of any size add up to the file, the size is the one at opening, and the end reads as 0.
TEST(InputFile, ReadsInChunksToTheEnd) {
    test::TempDir dir;
    const std::string content = "0123456789abcdef";
    const auto path = dir.write("bdcd.txt", content);
    auto file = InputFile::open(test::pathBytes(path));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sizeAtOpen(), content.size());
    dir.write("bdcd.txt", content + "grown");
    std::string read;
    char chunk[5];
    for (auto got = file->read(chunk, sizeof chunk); got && *got > 0; got = file->read(chunk, sizeof chunk))
        read.append(chunk, *got);
    EXPECT_EQ(read, content + "grown");
    EXPECT_EQ(file->sizeAtOpen(), content.size());

    // Moved, the file stays open in its new owner alone.
    InputFile moved = std::move(*file);
    EXPECT_EQ(moved.read(chunk, sizeof chunk), std::size_t{0});
}

// A shop's customer may keep the catalogue in a folder named in Cyrillic; on Windows the path
// goes to the system as UTF-16, whatever the code page.
TEST(InputFile, OpensAFolderNamedInCyrillic) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Каталог магазина");
    std::filesystem::create_directories(folder);
    const auto file = folder / "bdcd.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << test::recordLine({"1", "7", "Title", "", "", "", "", "", "", "", "", "", ""});
    }
    const std::string path = test::pathBytes(file);
    EXPECT_EQ(pathKind(test::pathBytes(folder)), PathKind::Folder);
    EXPECT_EQ(pathKind(path), PathKind::File);
    ASSERT_TRUE(readFileBytes(path));
    EXPECT_EQ(Catalogue::load(path).recordCount(), 1u);
}

} // namespace
} // namespace tamvelor
