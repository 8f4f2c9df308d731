#include "tools/cat/field_names.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"

#include <algorithm>
#include <array>

namespace tamvelor::cat {
namespace {

constexpr std::array<FieldNames, kCoverColumn + 1> kNames = {{
    {"Field0", "group", "Группа"},
    {"StockId", "stock id", "Код"},
    {"RusName", "Russian title", "Название"},
    {"EngName", "English title", "Английское название"},
    {"Genre", "genres", "Жанр"},
    {"ShortDesc", "short description", "Краткое описание"},
    {"LongDesc", "description", "Описание"},
    {"SysReq", "system requirements", "Системные требования"},
    {"NumCD", "discs", "Дисков"},
    {"Price", "price", "Цена"},
    {"Vendor", "publisher", "Издатель"},
    {"Creator", "developer", "Разработчик"},
    {"Field12", "spare", "Резерв"},
    {"Cover", "cover", "Обложка"},
}};

bool isBlank(char byte) {
    // space, tab, and the no-break space of Windows-1251
    return byte == ' ' || byte == '\t' || byte == '\xA0';
}

// A name as it is compared: Windows-1251, blanks cut from both ends, upper-cased.
std::string comparable(std::string_view cp1251) {
    while (!cp1251.empty() && isBlank(cp1251.front()))
        cp1251.remove_prefix(1);
    while (!cp1251.empty() && isBlank(cp1251.back()))
        cp1251.remove_suffix(1);
    return upperCased(cp1251);
}

// Each field's three names as they are compared, worked out once: a header row is matched cell
// by cell against all of them.
using ComparableNames = std::array<std::array<std::string, 3>, kNames.size()>;

const ComparableNames& comparableNames() {
    static const ComparableNames names = [] {
        ComparableNames all;
        for (std::size_t field = 0; field < kNames.size(); ++field) {
            const FieldNames& name = kNames[field];
            all[field] = {comparable(name.code), comparable(name.readme), comparable(*utf8ToCp1251(name.russian))};
        }
        return all;
    }();
    return names;
}

} // namespace

const FieldNames& fieldNames(int field) {
    return kNames.at(static_cast<std::size_t>(field));
}

std::optional<int> fieldNamedBy(std::string_view cell, bool cp1251) {
    // The header export writes, each name as it is written, is known without converting it: no
    // two fields share a name as compared, so the one a cell matches is the only one.
    if (!cp1251)
        for (std::size_t field = 0; field < kNames.size(); ++field)
            if (cell == kNames[field].russian)
                return static_cast<int>(field);
    std::optional<std::string> bytes;
    if (cp1251)
        bytes = std::string(cell);
    else
        bytes = utf8ToCp1251(cell);
    if (!bytes)
        return std::nullopt;
    const std::string key = comparable(*bytes);
    if (key.empty())
        return std::nullopt;
    const ComparableNames& names = comparableNames();
    for (std::size_t field = 0; field < names.size(); ++field)
        for (const std::string& name : names[field])
            if (key == name)
                return static_cast<int>(field);
    return std::nullopt;
}

std::vector<int> fieldsNamedBy(const std::vector<std::string>& cells, bool cp1251) {
    std::vector<int> named(cells.size(), -1);
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (const auto field = fieldNamedBy(cells[c], cp1251))
            named[c] = *field;
    return named;
}

bool namesAHeader(const std::vector<int>& named) {
    return std::count_if(named.begin(), named.end(), [](int field) { return field >= 0; }) >= 2;
}

} // namespace tamvelor::cat
