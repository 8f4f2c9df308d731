#include "cat_support.h"
#include "test_support.h"

#include "tools/cat/commands.h"
#include "tools/cat/json_text.h"

#include <cstdio>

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

// A catalogue of thousands of records is formatted in chunks on every core and written in order:
// every record once, at its position, in title order (equal titles in file order), with its own
// fields.
TEST(CatDump, ManyRecordsComeOutOnceEachInTitleOrder) {
    constexpr std::size_t kRecords = 5000;
    std::string bytes;
    for (std::size_t r = 0; r < kRecords; ++r) {
        // Titles out of file order, some of them shared: (r * 7919) % 1000 as four digits.
        char title[8];
        std::snprintf(title, sizeof title, "T%04zu", r * 7919 % 1000);
        bytes += test::recordLine(
            {"0", std::to_string(r), title, "", "", "", "d" + std::to_string(r), "", "", "", "", "", ""});
    }
    test::TempDir dir;
    const auto run = test::runCat({"dump", dir.write("many.txt", bytes).string()});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto lines = run.outLines();
    ASSERT_EQ(lines.size(), kRecords);
    std::vector<bool> seen(kRecords, false);
    std::pair<std::string, std::uint32_t> last;
    for (std::size_t p = 0; p < lines.size(); ++p) {
        SCOPED_TRACE(lines[p]);
        const Json object = Json::parse(lines[p]);
        const auto record = object["record"].get<std::uint32_t>();
        ASSERT_EQ(object["position"], p);
        ASSERT_LT(record, kRecords);
        EXPECT_FALSE(seen[record]);
        seen[record] = true;
        EXPECT_EQ(object["id"], record);
        EXPECT_EQ(object["fields"][6], "d" + std::to_string(record));
        const std::pair<std::string, std::uint32_t> key{object["fields"][2].get<std::string>(), record};
        if (p > 0) {
            EXPECT_LT(last, key);
        }
        last = key;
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

// Eight or thirty-two bytes at a time when they are letters, plain ASCII and the code page's other
// two-byte characters, one at a time otherwise: every byte, at every place among those and
// escapes, in texts that end inside a block and on its end, gives the same text as on its own,
// by each way the processor can run.
TEST(CatDump, LongStringsWriteEachByteAsItDoesAlone) {
    for (const std::string_view way : jsonStringWays()) {
        SCOPED_TRACE(std::string(way));
        const auto encoded = [way](std::string_view bytes) {
            std::string text(jsonStringBound(bytes.size()), '\0');
            text.resize(static_cast<std::size_t>(writeJsonStringBy(way, text.data(), bytes) - text.data()));
            return text;
        };
        const std::string filler = "\xC0\xFF Ab\xEF\xF0\xE0z\x7F\xC1\xDF\xB8\xFE 9\xA8\xAB\xBB\xA0";
        for (const std::size_t length :
             {std::size_t{24}, std::size_t{32}, std::size_t{45}, std::size_t{64}, std::size_t{71}}) {
            SCOPED_TRACE("length " + std::to_string(length));
            for (int byte = 0; byte < 256; ++byte) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::string bytes;
                    for (std::size_t i = 0; i < length; ++i)
                        bytes += filler[(i + static_cast<std::size_t>(byte)) % filler.size()];
                    bytes[at] = static_cast<char>(byte);
                    std::string expected = "\"";
                    for (const char one : bytes) {
                        const std::string alone = encoded(std::string_view(&one, 1));
                        expected += alone.substr(1, alone.size() - 2);
                    }
                    expected += '"';
                    ASSERT_EQ(encoded(bytes), expected) << "byte " << byte << " at " << at;
                }
            }
        }
    }
}

// Each way the processor can run writes every byte as the byte-by-byte way does.
TEST(CatDump, EveryWayWritesEachByteAsTheTableDoes) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const auto encoded = [](std::string_view way, std::string_view bytes) {
        std::string text(jsonStringBound(bytes.size()), '\0');
        text.resize(static_cast<std::size_t>(writeJsonStringBy(way, text.data(), bytes) - text.data()));
        return text;
    };
    const std::vector<std::string_view> ways = jsonStringWays();
    ASSERT_EQ(ways.back(), "bytes");
    for (const std::string_view way : ways) {
        SCOPED_TRACE(std::string(way));
        for (std::size_t from = 0; from < everyByte.size(); from += 7)
            EXPECT_EQ(encoded(way, std::string_view(everyByte).substr(from, 70)),
                      encoded("bytes", std::string_view(everyByte).substr(from, 70)));
    }
}

} // namespace
} // namespace tamvelor::cat
