#include "cat_support.h"
#include "test_support.h"

#include "tools/cat/commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tamvelor::cat {
namespace {

using Json = nlohmann::ordered_json;

struct DumpedRecord {
    std::uint32_t position;
    std::uint32_t record;
    std::int32_t id;
    std::vector<std::string> fields;
};

// Every record in title order, with its file-order number, the value of its StockId and exactly
// the fields the split gives it: a CR LF end adds an empty 13th field, a stray CR a 14th, a NUL
// cuts the rest, extra separators stay text in Field12, missing ones leave Field0 empty, and
// 0x98 becomes U+0098.
TEST(CatDump, WritesEveryFieldOfEveryRecordInTitleOrder) {
    const std::vector<DumpedRecord> expected = {
        {0,
         1,
         8,
         {"0", "8", "Арбуз", "", "Квест", "Коротко", "Один", "два", "Windows XP", "1", "100", "1С ", "Dev", "f12"}},
        {1, 2, 10, {"0", "$A", "Вишня", "Cherry", "Гонки", "Коротко", "lo"}},
        {2,
         3,
         11,
         {"0", "x0B", "Груша", "&Pear", "Гонки", "Коротко", "Описание", "Windows XP", "1", "100", "Бука ", "Dev",
          "a&&b&&c"}},
        {3,
         4,
         12,
         {"", "12", "Дыня", "Melon", "Гонки", "Коротко", "Описание", "Windows XP", "1", "100", "Бука ", "Dev", "tail"}},
        // "\xC2\x98" is U+0098 in UTF-8.
        {4,
         0,
         7,
         {"0", "7", "Яблоко", "Apple", "Гонки", "Кор\xC2\x98", "Описание", "Windows XP", "1", "100", "Бука ", "Dev",
          ""}},
    };
    const auto run = test::runCat({"dump", test::catData("dump.txt")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto lines = run.outLines();
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const Json object = Json::parse(lines[i]);
        std::vector<std::string> keys;
        for (const auto& item : object.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"position", "record", "id", "fields"}));
        EXPECT_EQ(object["position"], expected[i].position);
        EXPECT_EQ(object["record"], expected[i].record);
        EXPECT_EQ(object["id"], expected[i].id);
        EXPECT_EQ(object["fields"].get<std::vector<std::string>>(), expected[i].fields);
    }
}

// Every byte a field can hold comes out as one character of valid UTF-8, so the JSON writer,
// which refuses malformed UTF-8, never fails on a catalogue.
TEST(CatDump, EveryByteBecomesOneCharacter) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\n' && byte != '\r' && byte != '&')
            everyByte += static_cast<char>(byte);
    test::TempDir dir;
    const auto file =
        dir.write("bytes.txt", test::recordLine({"0", "1", "T", "", "", "", everyByte, "", "", "", "", "", ""}));
    const auto run = test::runCat({"dump", file.string()});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const std::string field = Json::parse(run.outLines().at(0))["fields"][6];
    const auto characters = std::count_if(field.begin(), field.end(),
                                          [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
    EXPECT_EQ(characters, static_cast<std::ptrdiff_t>(everyByte.size()));
    for (const char* character : {"\xC2\x98", "€", "Ё", "№", "ё", "А", "я", "ђ", "\x7F"})
        EXPECT_NE(field.find(character), std::string::npos) << character;
}

} // namespace
} // namespace tamvelor::cat
