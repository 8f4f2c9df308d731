#include "vocabulary.h"

#include "catalogue/cp1251.h"
#include "catalogue/file_bytes.h"
#include "catalogue/input_file.h"

#include <initializer_list>
#include <stdexcept>

namespace tamvelor {
namespace {

// The lists are written here as UTF-8 for the reader and turned into the code page by the
// same table that converts the user's text, so the two can never disagree.
ItemList fromUtf8(std::initializer_list<const char*> items) {
    ItemList list;
    list.reserve(items.size());
    for (const char* item : items) {
        auto bytes = utf8ToCp1251(item);
        if (!bytes)
            throw std::logic_error("built-in vocabulary item outside Windows-1251");
        list.push_back(std::move(*bytes));
    }
    return list;
}

} // namespace

const ItemList& builtinGenres() {
    static const ItemList genres = fromUtf8({
        "ВСЕ ЖАНРЫ",  "Adventures",  "RPG",       "Аддоны",       "Аркады",  "Гонки",      "Детская",
        "Игры",       "Карты",       "Квест",     "Кино",         "Логика",  "Музыка",     "Обучение",
        "Пазлы",      "Приключение", "Программы", "Разное",       "Сборник", "Симуляторы", "Скролл-шутер",
        "Справочник", "Стратегия",   "Экшн",      "Энциклопедия",
    });
    return genres;
}

const ItemList& builtinPublishers() {
    // The trailing blanks belong to the items: "Бука " finds "Бука Entertainment" but not a
    // publisher field that ends in "Бука". The "1С" is digit one and Cyrillic Es.
    static const ItemList publishers = fromUtf8({
        "Все издатели",
        "Vorive",
        "1С ",
        "ALISA GROUP ",
        "Doka ",
        "LDL",
        "Macho studio ",
        "Magnamedia ",
        "Media Art ",
        "Media World ",
        "NewCom ",
        "NMG",
        "RiSoft ",
        "RMG Records ",
        "Top Industry",
        "АМБЕР ",
        "Бука ",
        "ИДДК ",
        "КИРИЛЛ И МЕФОДИЙ ",
        "КОМИНФО ",
        "МедиаСервис 2000",
        "МедиаХауз ",
        "НИИ ЭКОНОМИКИ АВИАЦИОННОЙ ПРОМЫШЛЕННОСТИ ",
        "Никита ",
        "Новый Диск ",
        "РАВНОВЕСИЕ-МЕДИА ",
        "Руссобит-М ",
        "СиДиКом ",
        "Эксфорс Мультимедиа ",
        "Явь ",
    });
    return publishers;
}

ItemList parseVocabulary(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);

    ItemList items;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte != '\r' && byte != '\n')
            continue;
        items.emplace_back(bytes.substr(start, i - start));
        // CR LF is one line end; LF CR is two, with an empty line between them.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without its line end is still an item; a final line end opens none.
    if (start < bytes.size())
        items.emplace_back(bytes.substr(start));
    return items;
}

std::optional<ItemList> loadVocabularyFile(const std::string& path) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing || kind == PathKind::Unreadable || kind == PathKind::Folder)
        return std::nullopt;
    const auto bytes = readFileBytes(path);
    if (!bytes)
        throw VocabularyError("Cannot open file " + path);
    return parseVocabulary(std::string_view(bytes->data(), bytes->size()));
}

std::optional<ItemList> loadGenreFile(const std::string& path) {
    auto items = loadVocabularyFile(path);
    // Without a single item there would be no all-genres item to tick; the built-in list
    // stays as if the file were missing.
    if (!items || items->empty())
        return std::nullopt;
    return items;
}

std::vector<std::string> makeGenreKeys(const ItemList& genres) {
    std::vector<std::string> keys;
    keys.reserve(genres.size());
    for (const auto& item : genres)
        keys.push_back(upperCased(item));
    return keys;
}

} // namespace tamvelor
