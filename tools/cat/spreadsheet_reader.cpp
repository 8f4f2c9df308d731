/*
 * Turns an XLSX or ODS file held in memory into rows of UTF-8 cell texts for a RowSink.
 * readSpreadsheet() opens the bytes as a ZIP, tells the format by the parts inside and hands over
 * to readXlsx() or readOds(). Both unpack XML through one Archive, which caps the unpacked total,
 * pick a sheet and bring numbers, dates and truth values to one written form. RowCollector places
 * the texts in columns, enforces the size limits and passes rows on as they come, so an error late
 * in a sheet follows rows the sink already has.
 */
#include "tools/cat/spreadsheet_reader.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>

namespace tamvelor::cat {
namespace {

// The largest sheet a spreadsheet program makes.
constexpr std::uint64_t kMaxRows = 1u << 20;
// The last column is XFD: columnOf("XFD1") gives 24*676 + 6*26 + 4 - 1 = 16383, the highest index
// put() takes.
constexpr std::size_t kMaxColumns = 1u << 14;

// Producers choose their own namespace prefixes, so "x:row" and "row" must both match "row". The
// view points into the document's text and is valid only as long as that is. Text nodes have an
// empty name and match nothing.
std::string_view localName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child element of that local name, or a null node. pugixml lets a null node be asked
// for children and attributes and answers with nulls again, so calls can be nested without a check
// at each level.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

// An attribute by its name without the namespace prefix.
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view full = a.name();
        const auto colon = full.find(':');
        if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name)
            return a;
    }
    return {};
}

// The ZIP, read entry by entry, with every unpacked byte counted against the cap.
class Archive {
public:
    // The source reads straight from m_bytes without copying or owning it, so the string has to
    // outlive m_zip. It does: the destructor's body discards the archive before the members go,
    // and the deleted copying keeps the buffer at its address.
    Archive(std::string bytes, std::string sourceName)
        : m_bytes(std::move(bytes))
        , m_source(std::move(sourceName)) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(m_bytes.data(), m_bytes.size(), 0, &error);
        if (source)
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A successful open takes over the source; after a failed one it is still ours to free.
        // The destructor does not run when a constructor throws, so everything is released here.
        if (!m_zip) {
            if (source)
                zip_source_free(source);
            zip_error_fini(&error);
            throw TableError(m_source + ": архив ZIP повреждён, это не таблица XLSX или ODS");
        }
        zip_error_fini(&error);
    }
    ~Archive() {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const std::string& name) const { return zip_name_locate(m_zip, name.c_str(), 0) >= 0; }

    // Unpacks a whole part into memory. m_unpacked is never reset, so the cap holds for all parts
    // together, and a part read twice counts twice.
    std::string read(const std::string& name) {
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), 0);
        if (index < 0)
            throw TableError(m_source + ": в архиве нет части " + name + ": таблица повреждена");
        zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            throw TableError(m_source + ": часть " + name + " архива не распаковывается: таблица повреждена");
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
        std::string text;
        constexpr std::size_t kPiece = 1u << 20;
        for (;;) {
            const std::size_t at = text.size();
            text.resize(at + kPiece);
            const zip_int64_t got = zip_fread(file, text.data() + at, kPiece);
            if (got < 0)
                throw TableError(m_source + ": часть " + name + " архива не распаковывается: таблица повреждена");
            // Cut back to what really came: zip_fread may return less than a full piece, and the
            // last pass returns 0, which removes the unused megabyte again.
            text.resize(at + static_cast<std::size_t>(got));
            m_unpacked += static_cast<std::uint64_t>(got);
            // The sizes an archive declares can lie; what is unpacked is counted as it comes.
            if (m_unpacked > kMaxUnpackedBytes)
                throw TableError(m_source + ": распакованный текст таблицы больше " +
                                 std::to_string(kMaxUnpackedBytes >> 20) +
                                 " МБ — таких таблиц каталога не бывает (ZIP-бомба?); чтение прервано");
            if (got == 0)
                break;
        }
        return text;
    }

private:
    std::string m_bytes;
    std::string m_source;
    zip_t* m_zip = nullptr;
    std::uint64_t m_unpacked = 0;
};

// The document is parsed in place: `text` is modified, and the names and values of the nodes point
// into it. A caller must keep the string alive and untouched while it uses the document, and so
// declares the string first. As blank text is kept, the line breaks between elements become nodes
// too, which is why loops over siblings check the name.
pugi::xml_document parse(std::string& text, const std::string& source, const std::string& part) {
    pugi::xml_document document;
    // Blank-only text is a cell's text too; no entity of a document type is ever expanded.
    const auto result =
        document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result)
        throw TableError(source + ": XML части " + part + " повреждён (" + result.description() + ", байт " +
                         std::to_string(result.offset) + ")");
    return document;
}

// The shortest decimal that reads back to the value, with a decimal comma and no grouping.
std::string numberText(std::string_view value) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be a number. "1.5E3" passes and becomes "1500", 0.25 becomes "0,25",
    // while "12 шт" stops at the blank and is returned unchanged.
    if (error != std::errc() || end != value.data() + value.size())
        return std::string(value); // not a number after all: its text as written
    // Fixed notation writes out every zero: the largest double has 309 digits before the point,
    // and the smallest ones need over 320 characters, so 400 hold any value.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string dateText(int year, unsigned month, unsigned day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04d", day, month, year);
    return buffer;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(long long days, int& year, unsigned& month, unsigned& day) {
    // Counts from 1 March of year 0 instead. With years starting in March the leap day is the last
    // day of a year, and month lengths follow one formula. An era is 400 years, 146097 days; the
    // adjustment for negative counts makes the division round down.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, days is 0 and becomes
    // 719468: era 4, day 135080 of the era, and (135080 - 92 + 3 - 0) / 365 = 369, a year that
    // began in March 1969.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are counted from March as 0. Day 306 of the year gives mp = 1532 / 153 = 10, so day =
    // 306 - 306 + 1 = 1 and month = 10 - 9 = 1. January and February belong to the next calendar
    // year, hence the added 1: 369 + 1600 + 1 = 1970.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// A spreadsheet's day number as a date; its time of day is left out.
std::optional<std::string> serialDate(std::string_view value, bool from1904) {
    double serial = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), serial);
    // Out of range means no date, and the caller then writes the cell as a plain number.
    if (error != std::errc() || serial < 0 || serial > 2958465) // 31.12.9999
        return std::nullopt;
    const auto whole = static_cast<long long>(serial);
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // One date has different numbers in the two systems: 05.03.2024 is 45356 counted from 1900
    // (45356 - 25569 = 19787 days after 1970-01-01) and 43894 counted from 1904 (43894 - 24107 =
    // 19787).
    if (from1904) {
        civilFromDays(whole - 24107, year, month, day); // 1904-01-01 is day 0
    } else if (whole == 60) {
        return "29.02.1900"; // the day the 1900 system counts though it never was
    } else {
        // Day 1 is 1900-01-01; past the false leap day the count runs one ahead.
        civilFromDays(whole - (whole < 60 ? 25568 : 25569), year, month, day);
    }
    return dateText(year, month, day);
}

// "2024-03-05" or "2024-03-05T10:00:00" as 05.03.2024.
std::string isoDate(std::string_view value) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Only the first ten characters are looked at, so a time after the date is dropped. A value
    // without dashes in these two places, or with a part that does not start with a digit, is
    // returned as it stands.
    if (value.size() >= 10 && value[4] == '-' && value[7] == '-') {
        const char* at = value.data();
        const auto y = std::from_chars(at, at + 4, year);
        const auto m = std::from_chars(at + 5, at + 7, month);
        const auto d = std::from_chars(at + 8, at + 10, day);
        if (y.ec == std::errc() && m.ec == std::errc() && d.ec == std::errc())
            return dateText(year, month, day);
    }
    return std::string(value);
}

// "B12" -> column 1 (from 0); nothing when the reference has no letters.
std::optional<std::size_t> columnOf(std::string_view reference) {
    // Base 26 with digits from 1 to 26, there being no zero: "B12" gives 2 - 1 = 1, and "AA7"
    // gives 1*26 + 1 - 1 = 26, right after Z at 25. The first character that is no letter ends the
    // column part.
    std::size_t column = 0;
    std::size_t letters = 0;
    for (char c : reference) {
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + static_cast<std::size_t>(c - 'a' + 1);
        else
            break;
        // Three letters reach beyond the last column already (ZZZ is index 18277), and the limit
        // keeps a long run of letters from overflowing. The caller then places the cell by its
        // position, as it does when the reference is missing.
        if (++letters > 3)
            return std::nullopt;
    }
    if (letters == 0)
        return std::nullopt;
    return column - 1;
}

// Office Open XML writes a character XML cannot hold (a CR, say) as _xHHHH_.
std::string unescapeOoxml(std::string_view text) {
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // An escape is exactly seven characters, so the closing underscore stands at i + 6 and
        // must lie within the text.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            unsigned code = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
            // All four characters must be hexadecimal digits; otherwise the underscore is copied
            // as ordinary text and the search goes on behind it.
            if (error == std::errc() && end == text.data() + i + 6) {
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    // The code goes out as UTF-8: _x0416_ is 0x416, which gives 0xC0 | 0x10 = 0xD0
                    // and 0x80 | 0x16 = 0x96.
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                // Decoded output is not looked at again. This lets an underscore be escaped
                // itself: "_x005F_x000D_" comes out as the literal text "_x000D_", not as a CR.
                i += 7;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A row as it is handed on: cells in their columns, the empty ones between them included.
class RowCollector {
public:
    RowCollector(RowSink& sink, std::string source)
        : m_sink(sink)
        , m_source(std::move(source)) {}

    void put(std::size_t column, std::string text) {
        // Checked before the row is resized, so a far-off reference cannot make a huge vector. It
        // applies to empty cells as well.
        if (column >= kMaxColumns)
            throw TableError(m_source + ": столбцов больше " + std::to_string(kMaxColumns) +
                             ": это не таблица каталога");
        // An empty text does not lengthen the row, so the row ends at its last filled cell. Gaps
        // before a filled cell are made by the resize below.
        if (text.empty())
            return;
        if (text.size() > kMaxCellBytes)
            throw TableError(m_source + ":" + std::to_string(m_row) + ":" + std::to_string(column + 1) +
                             ": ячейка длиннее " + std::to_string(kMaxCellBytes >> 20) +
                             " МБ — так много текста не бывает в поле каталога");
        if (m_cells.size() <= column)
            m_cells.resize(column + 1);
        m_cells[column] = std::move(text);
    }
    void start(std::uint64_t row) {
        if (row > kMaxRows)
            throw TableError(m_source + ": строк больше " + std::to_string(kMaxRows) + ": это не таблица каталога");
        m_row = row;
        // Also clears what the sink left behind, since it may take the cells apart.
        m_cells.clear();
    }
    void end() {
        // A row with no text at all is not handed on. The next one keeps its own number, so the
        // sink can see numbers skip.
        if (!m_cells.empty())
            m_sink.row(m_row, m_cells);
    }

private:
    RowSink& m_sink;
    std::string m_source;
    std::uint64_t m_row = 0;
    std::vector<std::string> m_cells;
};

// The workbook names its sheets by relationship id only; the path of the sheet's part stands in
// the relationships file under that id.
std::string relationTarget(Archive& archive, const std::string& source, const std::string& id) {
    std::string rels = archive.read("xl/_rels/workbook.xml.rels");
    const pugi::xml_document document = parse(rels, source, "xl/_rels/workbook.xml.rels");
    for (pugi::xml_node r = child(document, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (localName(r) != "Relationship" || id != r.attribute("Id").value())
            continue;
        std::string target = r.attribute("Target").value();
        // A target may be absolute or relative to the workbook's folder:
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give
        // "xl/worksheets/sheet1.xml", as names in the ZIP have no leading slash.
        if (target.starts_with("/"))
            return target.substr(1);
        return "xl/" + target;
    }
    throw TableError(source + ": лист не найден в архиве: таблица повреждена");
}

// Which cell styles show a date: the built-in date formats and custom ones with a day or year.
std::vector<bool> dateStyles(Archive& archive, const std::string& source) {
    // The result is indexed by a cell's style number. It stays empty when the workbook has no
    // styles part, and then no cell is taken for a date.
    std::vector<bool> dates;
    if (!archive.has("xl/styles.xml"))
        return dates;
    std::string styles = archive.read("xl/styles.xml");
    const pugi::xml_document document = parse(styles, source, "xl/styles.xml");
    const pugi::xml_node sheet = child(document, "styleSheet");
    std::map<unsigned, bool> custom;
    for (pugi::xml_node format = child(child(sheet, "numFmts"), "numFmt"); format; format = format.next_sibling()) {
        std::string code = format.attribute("formatCode").value();
        // The format code without quoted text and bracketed parts, whose letters say nothing about
        // dates: the "d" of "[Red]0.00" would otherwise turn a price into a date. "DD.MM.YYYY"
        // becomes "dd.mm.yyyy" and matches, while "h:mm" has neither letter and stays a number.
        std::string plain;
        bool quoted = false;
        bool bracket = false;
        for (char c : code) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && c == '[')
                bracket = true;
            else if (!quoted && c == ']')
                bracket = false;
            else if (!quoted && !bracket)
                plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        custom[format.attribute("numFmtId").as_uint()] = plain.find_first_of("dy") != std::string::npos;
    }
    for (pugi::xml_node xf = child(child(sheet, "cellXfs"), "xf"); xf; xf = xf.next_sibling()) {
        // Only real xf elements may add an entry: a blank text node counted here would shift the
        // numbers of all styles after it.
        if (localName(xf) != "xf")
            continue;
        const unsigned id = xf.attribute("numFmtId").as_uint();
        const bool builtin = (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
                             (id >= 50 && id <= 58);
        // A format the workbook defines itself goes before the built-in meaning of the same
        // number.
        const auto found = custom.find(id);
        dates.push_back(found != custom.end() ? found->second : builtin);
    }
    return dates;
}

// Joins the plain text and the formatted runs of an item: runs "Бит" and "лз" give "Битлз". Inline
// strings have the same structure, so readXlsx() uses this for them too. Escapes are resolved
// after joining.
std::string sharedText(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node part = item.first_child(); part; part = part.next_sibling()) {
        if (localName(part) == "t")
            text += part.text().get();
        else if (localName(part) == "r")
            text += child(part, "t").text().get();
        // rPh: phonetic guides, no part of the text
    }
    return unescapeOoxml(text);
}

// Works in the order the parts depend on each other: the workbook gives the sheet's relationship
// and the date system, then come the shared strings and date styles that cells refer to by number,
// and the sheet itself last. No row reaches the sink before all of these have been read.
void readXlsx(Archive& archive, const SpreadsheetOptions& options, RowSink& sink) {
    const std::string& source = options.sourceName;
    std::string workbookText = archive.read("xl/workbook.xml");
    const pugi::xml_document workbook = parse(workbookText, source, "xl/workbook.xml");
    const pugi::xml_node root = child(workbook, "workbook");
    const bool from1904 = child(root, "workbookPr").attribute("date1904").as_bool();
    std::string relation;
    std::vector<std::string> names;
    for (pugi::xml_node sheet = child(child(root, "sheets"), "sheet"); sheet; sheet = sheet.next_sibling()) {
        if (localName(sheet) != "sheet")
            continue;
        names.emplace_back(sheet.attribute("name").value());
        // The first match wins; without a name asked for, that is the first sheet. The loop still
        // runs to the end, as the error message lists all the names.
        if (relation.empty() && (!options.sheet || *options.sheet == names.back()))
            relation = attribute(sheet, "id").value();
    }
    if (names.empty())
        throw TableError(source + ": в таблице нет ни одного листа");
    if (relation.empty()) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "«" : ", «") + name + "»";
        throw TableError(source + ": листа «" + *options.sheet + "» нет; есть " + list);
    }
    const std::string sheetPart = relationTarget(archive, source, relation);

    std::vector<std::string> shared;
    if (archive.has("xl/sharedStrings.xml")) {
        std::string text = archive.read("xl/sharedStrings.xml");
        const pugi::xml_document document = parse(text, source, "xl/sharedStrings.xml");
        for (pugi::xml_node item = child(child(document, "sst"), "si"); item; item = item.next_sibling())
            if (localName(item) == "si")
                shared.push_back(sharedText(item));
    }
    const std::vector<bool> dates = dateStyles(archive, source);

    std::string sheetText = archive.read(sheetPart);
    const pugi::xml_document document = parse(sheetText, source, sheetPart);
    RowCollector rows(sink, source);
    sink.cellText(CellText::Utf8);
    std::uint64_t nextRow = 1;
    for (pugi::xml_node row = child(child(child(document, "worksheet"), "sheetData"), "row"); row;
         row = row.next_sibling()) {
        if (localName(row) != "row")
            continue;
        // Row numbers may be left out; such a row follows the one before it. After a row 7, one
        // without a number becomes 8. Columns below are treated alike.
        const std::uint64_t number = row.attribute("r") ? row.attribute("r").as_ullong() : nextRow;
        nextRow = number + 1;
        rows.start(number);
        std::size_t nextColumn = 0;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (localName(cell) != "c")
                continue;
            const auto referenced = columnOf(cell.attribute("r").value());
            const std::size_t column = referenced ? *referenced : nextColumn;
            nextColumn = column + 1;
            const std::string_view type = cell.attribute("t").value();
            const std::string_view value = child(cell, "v").text().get();
            std::string text;
            if (type == "s") {
                // A missing value turns into the largest number, which fails the check below
                // instead of reading as string 0.
                const std::size_t index = child(cell, "v").text().as_ullong(~0ull);
                if (index >= shared.size())
                    throw TableError(source + ": ячейка ссылается на строку " + std::string(value) +
                                     ", которой нет: таблица повреждена");
                text = shared[index];
            } else if (type == "inlineStr") {
                text = sharedText(child(cell, "is"));
            } else if (type == "str" || type == "e") {
                text = unescapeOoxml(value);
            } else if (type == "b") {
                text = value == "1" ? "ИСТИНА" : "ЛОЖЬ";
            } else if (type == "d") {
                text = isoDate(value);
            } else if (!value.empty()) {
                // Cells of no type, or of one not named above, hold numbers. A date is stored as a
                // number too, and only the cell's style tells it apart: 45356 is "05.03.2024" in a
                // date style and "45356" in another. A cell without a style uses style 0, and a
                // date out of range falls back to the number.
                const std::size_t style = cell.attribute("s").as_uint();
                std::optional<std::string> date;
                if (style < dates.size() && dates[style])
                    date = serialDate(value, from1904);
                text = date ? *date : numberText(value);
            }
            rows.put(column, std::move(text));
        }
        rows.end();
    }
}

// The text of an ODS cell: its paragraphs joined by line breaks, runs of blanks as written.
void appendOdsText(const pugi::xml_node& node, std::string& text) {
    // Text and elements are taken in document order, and spans and links are entered recursively,
    // so formatting inside a word does not break it.
    for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
            text += part.value();
            continue;
        }
        const std::string_view name = localName(part);
        // One element stands for several blanks: c="3" gives three, no count gives one. The cap
        // keeps a single element from asking for gigabytes.
        if (name == "s")
            text.append(std::min<std::size_t>(attribute(part, "c") ? attribute(part, "c").as_uint() : 1, 1024), ' ');
        else if (name == "tab")
            text += '\t';
        else if (name == "line-break")
            text += '\n';
        else if (name == "span" || name == "a" || name == "ruby-base")
            appendOdsText(part, text);
        // notes and annotations are no part of the cell's text
    }
}

std::string odsCellText(const pugi::xml_node& cell) {
    // Typed cells are read from their attributes, as the paragraphs hold the formatted display: a
    // price shown as "1 234,50" has the value 1234.5 and gives "1234,5". A percentage gives its
    // fraction, so 25 % becomes "0,25".
    const std::string_view type = attribute(cell, "value-type").value();
    if (type == "float" || type == "percentage" || type == "currency")
        return numberText(attribute(cell, "value").value());
    if (type == "date")
        return isoDate(attribute(cell, "date-value").value());
    if (type == "boolean")
        return std::string_view(attribute(cell, "boolean-value").value()) == "true" ? "ИСТИНА" : "ЛОЖЬ";
    std::string text;
    bool first = true;
    for (pugi::xml_node p = cell.first_child(); p; p = p.next_sibling()) {
        if (localName(p) != "p")
            continue;
        // Tracked by a flag and not by whether `text` is empty, so an empty first paragraph still
        // gives its line break.
        if (!first)
            text += '\n';
        first = false;
        appendOdsText(p, text);
    }
    return text;
}

// Rows can be nested in groups and header blocks to any depth. `number` is passed by reference
// through the recursion, so numbering runs on across these borders.
void readOdsRows(const pugi::xml_node& parent, RowCollector& rows, std::uint64_t& number) {
    for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling()) {
        const std::string_view name = localName(row);
        if (name == "table-row-group" || name == "table-header-rows" || name == "table-rows") {
            readOdsRows(row, rows, number);
            continue;
        }
        if (name != "table-row")
            continue;
        // A count of 0 is taken as 1, so each row element moves the numbering on.
        const std::uint64_t repeat = std::max<std::uint64_t>(1, attribute(row, "number-rows-repeated").as_ullong(1));
        // A row repeated many times is nearly always the sheet's empty end: read it once.
        rows.start(number);
        std::size_t column = 0;
        bool any = false;
        std::vector<std::pair<std::size_t, std::string>> cells;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            const std::string_view cellName = localName(cell);
            if (cellName != "table-cell" && cellName != "covered-table-cell")
                continue;
            const std::uint64_t across =
                std::max<std::uint64_t>(1, attribute(cell, "number-columns-repeated").as_ullong(1));
            std::string text = odsCellText(cell);
            if (!text.empty()) {
                any = true;
                for (std::uint64_t k = 0; k < across; ++k) {
                    // Checked for each copy, so a filled cell with an enormous repeat count stops
                    // at the column limit instead of filling memory. Empty cells skip this loop,
                    // since sheets often end in a long empty repeat.
                    if (column + k >= kMaxColumns)
                        throw TableError("столбцов больше " + std::to_string(kMaxColumns) +
                                         ": это не таблица каталога");
                    cells.emplace_back(column + static_cast<std::size_t>(k), text);
                }
            }
            // Limited so that the sum cannot overflow. The limit loses nothing: a repeat that
            // large already puts every later filled cell past the last column, where it is
            // refused.
            column += static_cast<std::size_t>(std::min<std::uint64_t>(across, kMaxColumns));
        }
        // Filled rows are handed on once per repeat: at number 5 with a repeat of 3, the rows 5, 6
        // and 7 come out and the next starts at 8. start() refuses a number above the row limit,
        // which also ends an overlong repeat.
        const std::uint64_t times = any ? repeat : 1;
        for (std::uint64_t k = 0; k < times; ++k) {
            rows.start(number + k);
            for (const auto& [at, text] : cells)
                rows.put(at, text);
            rows.end();
        }
        // Advances by the full repeat even for an empty row handled once, so the rows after a gap
        // keep the numbers the spreadsheet shows.
        number += repeat;
    }
}

// Unlike XLSX, all sheets of an ODS file are in one part, so the whole of it is unpacked and
// parsed even when a single sheet is wanted. The chosen table stays a node of `document` and needs
// it alive until the rows are read.
void readOds(Archive& archive, const SpreadsheetOptions& options, RowSink& sink) {
    const std::string& source = options.sourceName;
    std::string content = archive.read("content.xml");
    const pugi::xml_document document = parse(content, source, "content.xml");
    const pugi::xml_node spreadsheet = child(child(child(document, "document-content"), "body"), "spreadsheet");
    pugi::xml_node chosen;
    std::vector<std::string> names;
    for (pugi::xml_node table = spreadsheet.first_child(); table; table = table.next_sibling()) {
        if (localName(table) != "table")
            continue;
        names.emplace_back(attribute(table, "name").value());
        if (!chosen && (!options.sheet || *options.sheet == names.back()))
            chosen = table;
    }
    if (names.empty())
        throw TableError(source + ": в таблице нет ни одного листа");
    if (!chosen) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "«" : ", «") + name + "»";
        throw TableError(source + ": листа «" + *options.sheet + "» нет; есть " + list);
    }
    // Told only once a sheet has been found, so a wrong sheet name fails before the sink hears
    // anything.
    sink.cellText(CellText::Utf8);
    RowCollector rows(sink, source);
    std::uint64_t number = 1;
    readOdsRows(chosen, rows, number);
}

} // namespace

void readSpreadsheet(std::string bytes, const SpreadsheetOptions& options, RowSink& sink) {
    Archive archive(std::move(bytes), options.sourceName);
    if (archive.has("xl/workbook.xml"))
        return readXlsx(archive, options, sink);
    // Text documents of the same family have a content.xml too, so the declared type decides.
    // Comparing only its start also lets in longer types, such as that of spreadsheet templates.
    if (archive.has("content.xml") && archive.has("mimetype")) {
        const std::string mimetype = archive.read("mimetype");
        if (mimetype.starts_with("application/vnd.oasis.opendocument.spreadsheet"))
            return readOds(archive, options, sink);
    }
    throw TableError(options.sourceName + ": это архив ZIP, но не таблица XLSX или ODS");
}

} // namespace tamvelor::cat
