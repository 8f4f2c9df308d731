#include "tools/cat/import.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "tools/cat/cell_text.h"
#include "tools/cat/csv_reader.h"
#include "tools/cat/field_names.h"
#include "tools/cat/replacing_file.h"
#include "tools/cat/sheet_rows.h"
#ifdef TAMVELOR_SPREADSHEETS
#include "tools/cat/spreadsheet_reader.h"
#endif

#include <algorithm>
#include <array>

namespace tamvelor::cat {
namespace {

constexpr int kFieldCount = kRequiredFields + 1;

// The start of a cell, for a message.
std::string excerpt(std::string_view cell, CellText encoding) {
    constexpr std::size_t kShown = 40;
    if (encoding == CellText::Cp1251)
        return cp1251ToUtf8(cell.substr(0, kShown)) + (cell.size() > kShown ? "…" : "");
    if (cell.size() <= kShown)
        return std::string(cell);
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return std::string(cell.substr(0, cut)) + "…";
}

// Rows to records: the header row decides which column feeds which field, every later row
// becomes one line of the catalogue.
class RecordBuilder : public RowSink {
public:
    static constexpr std::size_t kPieceBytes = 8u << 20;

    // With `file`, the records go to its temporary file in pieces as they come: it is renamed
    // over OUT only when the whole import succeeded, so nothing needs holding back.
    RecordBuilder(const ImportOptions& options, std::string sourceName, CellText encoding, std::ostream& err,
                  std::string& output, ReplacingFile* file)
        : m_options(options)
        , m_source(std::move(sourceName))
        , m_encoding(encoding)
        , m_err(err)
        , m_output(output)
        , m_file(file) {}

    void cellText(CellText encoding) override { m_encoding = encoding; }

    void row(std::uint64_t number, std::vector<std::string>& cells) override {
        if (!m_started) {
            m_started = true;
            if (takeHeader(number, cells))
                return;
            m_columnField.clear();
            for (int field = 0; field < kFieldCount; ++field)
                m_columnField.push_back(field);
        }
        addRecord(number, cells);
    }

    bool started() const { return m_started; }
    bool hadHeader() const { return m_header; }
    std::uint64_t records() const { return m_records; }
    std::uint64_t mendedCells() const { return m_mendedCells; }
    std::uint64_t lackingCells() const { return m_lackingCells; }
    std::size_t ignoredColumns() const { return m_ignored; }

private:
    std::string place(std::uint64_t row, std::size_t column) const {
        return m_source + ":" + std::to_string(row) + ":" + std::to_string(column);
    }

    // A first row that names at least two fields is the header; fewer, and it is data.
    bool takeHeader(std::uint64_t number, const std::vector<std::string>& cells) {
        std::vector<int> named(cells.size(), -1);
        std::array<std::size_t, kFieldCount> columnOf{};
        int distinct = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const auto field = fieldNamedBy(cells[c], m_encoding == CellText::Cp1251);
            if (!field)
                continue;
            named[c] = *field;
            if (columnOf[static_cast<std::size_t>(*field)] == 0)
                ++distinct;
        }
        if (distinct < 2)
            return false;
        m_header = true;
        std::string ignored;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int field = named[c];
            if (field < 0) {
                // Empty header cells past the last named column are no columns at all.
                const bool trailingEmpty = std::all_of(cells.begin() + static_cast<std::ptrdiff_t>(c), cells.end(),
                                                       [](const std::string& cell) { return cell.empty(); });
                if (!trailingEmpty) {
                    ignored +=
                        (m_ignored ? ", " : "") + std::to_string(c + 1) + " «" + excerpt(cells[c], m_encoding) + "»";
                    ++m_ignored;
                }
                continue;
            }
            std::size_t& first = columnOf[static_cast<std::size_t>(field)];
            if (first != 0 && first != c + 1)
                throw TableError(place(number, c + 1) + ": столбец «" + excerpt(cells[c], m_encoding) +
                                 "» называет то же поле, что и столбец " + std::to_string(first) + " («" +
                                 fieldNames(field).russian + "»): какой из них брать, неясно");
            first = c + 1;
        }
        m_columnField = named;
        if (m_ignored)
            m_err << m_source << ":" << number << ": столбцы, которые не называют поле каталога, пропущены: " << ignored
                  << '\n';
        return true;
    }

    void addRecord(std::uint64_t number, std::vector<std::string>& cells) {
        std::array<std::string, kFieldCount>& fields = m_fields;
        for (std::string& field : fields)
            field.clear();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c >= m_columnField.size()) {
                if (cells[c].empty())
                    continue;
                throw TableError(place(number, c + 1) + ": ячейка «" + excerpt(cells[c], m_encoding) + "» стоит за " +
                                 (m_header
                                      ? "последним столбцом заголовка (их " + std::to_string(m_columnField.size()) +
                                            "): к какому полю она относится, неясно"
                                      : "последним, 13-м полем записи: у неё нет поля в каталоге"));
            }
            const int field = m_columnField[c];
            if (field < 0)
                continue;
            CellMends mends;
            cellToField(cells[c], m_encoding, field == kFieldCount - 1, m_options.replace, mends,
                        fields[static_cast<std::size_t>(field)]);
            if (!mends.any())
                continue;
            ++m_mendedCells;
            if (!mends.lacking.empty())
                ++m_lackingCells;
            for (const std::string& message : mendMessages(mends))
                m_err << place(number, c + 1) << ": «" << fieldNames(field).russian << "»: " << message << '\n';
        }
        ++m_records;
        if (m_lackingCells)
            return; // nothing is written; the rest is read only for its messages
        for (int field = 0; field < kFieldCount; ++field) {
            if (field)
                m_output += "&&";
            m_output += fields[static_cast<std::size_t>(field)];
        }
        m_output += m_options.lfOnly ? "\n" : "\r\n";
        if (m_file && m_output.size() >= kPieceBytes) {
            m_file->write(m_output);
            m_output.clear();
        }
    }

    const ImportOptions& m_options;
    std::string m_source;
    CellText m_encoding;
    std::ostream& m_err;
    std::string& m_output;
    ReplacingFile* m_file;
    bool m_started = false;
    bool m_header = false;
    std::vector<int> m_columnField;                // by column; -1 for a column that names no field
    std::array<std::string, kFieldCount> m_fields; // kept from row to row for their memory
    std::uint64_t m_records = 0;
    std::uint64_t m_mendedCells = 0;
    std::uint64_t m_lackingCells = 0;
    std::size_t m_ignored = 0;
};

std::string readWhole(const InputSource& source) {
    InputReader reader(source);
    std::string bytes;
    if (const auto size = reader.sizeAtOpen())
        bytes.reserve(static_cast<std::size_t>(*size));
    constexpr std::size_t kPiece = 1u << 20;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kPiece);
        const std::size_t got = reader.read(bytes.data() + at, kPiece);
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    return bytes;
}

std::optional<char> delimiterOf(const std::string& typed) {
    if (typed == ";" || typed == ",")
        return typed[0];
    if (typed == "\t" || typed == "\\t" || typed == "tab" || typed == "TAB")
        return '\t';
    return std::nullopt;
}

} // namespace

bool readsSpreadsheets() {
#ifdef TAMVELOR_SPREADSHEETS
    return true;
#else
    return false;
#endif
}

int runImport(const ImportOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    const std::string name = source.displayName();
    CsvOptions csv;
    csv.sourceName = name;
    if (options.encoding) {
        csv.encoding = encodingName(*options.encoding);
        if (!csv.encoding)
            throw TableError("кодировка «" + *options.encoding + "» неизвестна: есть utf-8, utf-16, utf-16be и cp1251");
    }
    if (options.delimiter) {
        csv.delimiter = delimiterOf(*options.delimiter);
        if (!csv.delimiter)
            throw TableError("разделитель «" + *options.delimiter + "» неизвестен: есть «;», «,» и tab");
    }
    // OUT's folder is looked at before the source is read: a typing mistake there should not
    // cost a long read.
    std::optional<ReplacingFile> file;
    if (options.output && *options.output != "-")
        file.emplace(*options.output);

    std::string bytes = readWhole(source);
    if (bytes.empty())
        throw TableError(name + ": файл пуст — в нём нет ни одной строки");
    std::string output;
    output.reserve(file ? RecordBuilder::kPieceBytes + kMaxCellBytes * 14 : bytes.size() + bytes.size() / 8);
    RecordBuilder builder(options, name, CellText::Utf8, err, output, file ? &*file : nullptr);
    const std::string_view start(bytes.data(), std::min<std::size_t>(bytes.size(), 8));
    if (start.starts_with("\xD0\xCF\x11\xE0"))
        throw TableError(name + ": это таблица старого формата XLS; сохраните её как XLSX, ODS или CSV");
    if (start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06")) {
        if (options.encoding || options.delimiter)
            throw TableError("--encoding и --delimiter — только для CSV, а " + name + " — архив ZIP");
#ifdef TAMVELOR_SPREADSHEETS
        SpreadsheetOptions sheet{name, options.sheet};
        readSpreadsheet(std::move(bytes), sheet, builder);
#else
        throw TableError(name + ": эта сборка tamvelor-cat не читает XLSX и ODS; сохраните таблицу как CSV (UTF-8)");
#endif
    } else {
        if (options.sheet)
            throw TableError("--sheet — только для XLSX и ODS, а " + name + " — текст (CSV)");
        readCsv(std::move(bytes), csv, builder);
    }
    if (!builder.started())
        throw TableError(name + ": в файле нет ни одной строки с текстом");
    if (builder.records() == 0)
        throw TableError(name + ": в файле только строка заголовка, записей нет");

    const auto summary = [&](std::string_view ending) {
        err << "Записей: " << builder.records() << ". Исправлено ячеек: " << builder.mendedCells()
            << ". Пропущено столбцов: " << builder.ignoredColumns() << "." << ending << '\n';
    };
    if (builder.lackingCells()) {
        summary(" Ничего не записано: в " + std::to_string(builder.lackingCells()) +
                " ячейках есть знаки, которых нет в Windows-1251 (--replace заменит их ближайшими)");
        return 1;
    }
    if (file) {
        file->write(output);
        file->commit();
    } else {
        out.write(output.data(), static_cast<std::streamsize>(output.size()));
    }
    summary("");
    return 0;
}

} // namespace tamvelor::cat
