// Writes a synthetic catalogue for the benchmarks: deterministic for a given record count,
// Windows-1251, fields of the sizes a shop's catalogue has (about 1.2 KB a record), Russian
// descriptions drawn from a few hundred words, the frequent ones far more often than the rest.
//
//   tamvelor_make_catalogue RECORDS FILE        a catalogue of RECORDS records
//   tamvelor_make_catalogue --empty-lines N FILE  N bare LFs
//   tamvelor_make_catalogue --shop-record FILE    one record of the shop's label, which the
//                                                 start-up lists
//   tamvelor_make_catalogue --huge-record FILE    the same record with 10 MiB fields
//
// Every 65,536th record (from record 77 on) holds the rare word "Квазибарбикон" in its
// description; the word "игра" stands in most records.

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "search/vocabulary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tamvelor;

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8).value();
}

const char* const kWords[] = {
    "игра",      "мир",        "герой",    "время",       "война",     "город",       "сила",      "путь",
    "враг",      "отряд",      "уровень",  "задание",     "оружие",    "корабль",     "планета",   "армия",
    "магия",     "замок",      "дракон",   "рыцарь",      "король",    "тайна",       "история",   "битва",
    "стратегия", "управление", "ресурсы",  "экономика",   "развитие",  "союзник",     "противник", "сражение",
    "карта",     "миссия",     "кампания", "режим",       "сетевой",   "графика",     "звук",      "музыка",
    "сюжет",     "персонаж",   "команда",  "машина",      "гонка",     "трасса",      "скорость",  "пилот",
    "самолёт",   "танк",       "солдат",   "генерал",     "империя",   "галактика",   "звезда",    "космос",
    "остров",    "лес",        "река",     "гора",        "пустыня",   "подземелье",  "сокровище", "заклинание",
    "эльф",      "гном",       "орк",      "маг",         "воин",      "лучник",      "разведчик", "шпион",
    "детектив",  "убийство",   "загадка",  "головоломка", "квест",     "приключение", "спорт",     "футбол",
    "хоккей",    "чемпионат",  "турнир",   "лига",        "клуб",      "тренер",      "игрок",     "победа",
    "поражение", "новый",      "старый",   "тёмный",      "светлый",   "древний",     "великий",   "последний",
    "первый",    "быстрый",    "опасный",  "настоящий",   "огромный",  "свободный",   "реальный",  "трёхмерный",
    "и",         "в",          "на",       "с",           "по",        "для",         "из",        "от",
    "до",        "за",         "под",      "над",         "через",     "среди",       "вокруг",    "против",
    "вас",       "ждёт",       "можно",    "нужно",       "предстоит", "позволяет",   "открывает", "создать",
    "построить", "защитить",   "найти",    "спасти",      "победить",  "пройти",      "выбрать",   "собрать",
    "более",     "сотни",      "десятки",  "тысячи",      "каждый",    "весь",        "свой",      "этот",
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kLatin[] = {"Dark",    "Star",  "Quest", "Racing",  "Empire", "Legend", "War",     "City",
                              "Magic",   "Zone",  "Total", "Space",   "Hero",   "Night",  "Storm",   "Force",
                              "Kingdom", "Tales", "Rally", "Tactics", "Online", "Gold",   "Edition", "II"};
constexpr std::size_t kLatinCount = sizeof kLatin / sizeof kLatin[0];

// A fully specified generator and plain arithmetic, so that every library writes the same file.
class Maker {
public:
    Maker()
        : m_random(1251) {
        for (const char* word : kWords)
            m_words.push_back(cp(word));
    }

    std::uint32_t pick(std::uint32_t bound) { return static_cast<std::uint32_t>(m_random() % bound); }

    // Frequent words come first in the table and are drawn far more often.
    const std::string& word() {
        const double u = static_cast<double>(m_random()) / 4294967296.0;
        return m_words[static_cast<std::size_t>(u * u * kWordCount)];
    }

    void russian(std::string& out, std::size_t bytes, bool capital) {
        const std::size_t start = out.size();
        while (out.size() - start < bytes) {
            if (out.size() > start)
                out += pick(10) == 0 ? ", " : " ";
            out += word();
        }
        if (capital)
            out[start] = upperCp1251(out[start]);
    }

    void latin(std::string& out, std::size_t bytes) {
        const std::size_t start = out.size();
        while (out.size() - start < bytes) {
            if (out.size() > start)
                out += ' ';
            out += kLatin[pick(kLatinCount)];
        }
    }

private:
    std::mt19937 m_random;
    std::vector<std::string> m_words;
};

void writeRecord(Maker& maker, std::uint64_t r, std::string& out) {
    static const ItemList& genres = builtinGenres();
    static const ItemList& publishers = builtinPublishers();
    static const std::string rare = cp("Квазибарбикон");
    static const std::string sysReq = cp("Процессор ");
    const auto sep = [&] {
        out += "&&";
    };
    out += maker.pick(4) == 0 ? "G" : "";
    sep();
    out += std::to_string(100000 + r);
    sep();
    maker.russian(out, 15 + maker.pick(30), true);
    sep();
    maker.latin(out, 10 + maker.pick(25));
    sep();
    out += genres[1 + maker.pick(static_cast<std::uint32_t>(genres.size() - 1))];
    if (maker.pick(3) == 0)
        out += ", " + genres[1 + maker.pick(static_cast<std::uint32_t>(genres.size() - 1))];
    sep();
    maker.russian(out, 80 + maker.pick(80), true);
    sep();
    maker.russian(out, 550 + maker.pick(450), true);
    if (r % 65536 == 77)
        out += " " + rare;
    sep();
    out += sysReq;
    out += std::to_string(500 + maker.pick(2500));
    out += " MHz, RAM ";
    out += std::to_string(64 << maker.pick(5));
    out += " MB, ";
    maker.russian(out, 100 + maker.pick(100), false);
    sep();
    out += std::to_string(1 + maker.pick(4));
    sep();
    out += std::to_string(100 + maker.pick(900));
    sep();
    // A few records are the shop's own label, as in the start-up preset.
    out += maker.pick(50) == 0 ? std::string("VORIVE")
                               : publishers[1 + maker.pick(static_cast<std::uint32_t>(publishers.size() - 1))];
    sep();
    maker.latin(out, 8 + maker.pick(12));
    sep();
    out += '\n';
}

// One disc of the shop's own label, so that the start-up lists it. A huge one has a title of
// 10 MiB without a blank and a description of 10 MiB of 10,000-letter words, what the display
// has to cut; its other fields are the same.
std::string shopRecord(bool huge) {
    constexpr std::size_t kFieldBytes = std::size_t{10} << 20;
    Maker maker;
    std::string normal;
    writeRecord(maker, 0, normal);
    normal.pop_back();
    std::vector<std::string_view> views;
    splitFields(normal, views);
    std::vector<std::string> fields(views.begin(), views.end());
    fields.resize(Field12 + 1); // the split leaves out the empty last field
    fields[Vendor] = "VORIVE";
    if (huge) {
        fields[RusName] = std::string(kFieldBytes, cp("Ж")[0]);
        const std::string word = std::string(10000, cp("ж")[0]) + ' ';
        fields[LongDesc].clear();
        while (fields[LongDesc].size() < kFieldBytes)
            fields[LongDesc] += word;
    }
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i)
        record += (i ? "&&" : "") + fields[i];
    return record + '\n';
}

int usage() {
    std::fputs("usage: tamvelor_make_catalogue RECORDS FILE | --empty-lines COUNT FILE\n"
               "       tamvelor_make_catalogue --shop-record FILE | --huge-record FILE\n",
               stderr);
    return 2;
}

bool writeFile(const char* path, const std::string& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool shopRecordAsked = argc == 3 && std::strcmp(argv[1], "--shop-record") == 0;
    if (shopRecordAsked || (argc == 3 && std::strcmp(argv[1], "--huge-record") == 0))
        return writeFile(argv[2], shopRecord(!shopRecordAsked)) ? 0 : 1;
    if (argc != 3 && argc != 4)
        return usage();
    const bool emptyLines = argc == 4 && std::strcmp(argv[1], "--empty-lines") == 0;
    if (argc == 4 && !emptyLines)
        return usage();
    const std::uint64_t records = std::strtoull(argv[argc - 2], nullptr, 10);
    std::FILE* file = std::fopen(argv[argc - 1], "wb");
    if (!file) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    Maker maker;
    std::string chunk;
    for (std::uint64_t r = 0; r < records; ++r) {
        if (emptyLines)
            chunk += '\n';
        else
            writeRecord(maker, r, chunk);
        if (chunk.size() > (1u << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), file);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), file);
    if (std::fclose(file) != 0) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    return 0;
}
