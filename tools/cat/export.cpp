#include "tools/cat/export.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "tools/cat/commands.h"
#include "tools/cat/field_names.h"
#include "tools/cat/replacing_file.h"

#ifdef TAMVELOR_XLSX_WRITER
#include <xlsxwriter.h>
#endif

#include <array>
#include <fstream>
#include <iterator>

namespace tamvelor::cat {
namespace {

constexpr int kFieldCount = kRequiredFields + 1;
using Cells = std::array<std::string_view, kFieldCount>;

// A record's thirteen cells. Fields past the thirteenth, which only a CR inside a line makes,
// join the last cell with a blank where the CR stood, so that nothing is lost; a NUL-cut record
// has its missing fields empty.
class RecordCells {
public:
    RecordCells(std::string_view catalogueName, std::ostream& err)
        : m_name(catalogueName)
        , m_err(err) {}

    const Cells& of(std::uint32_t record, std::string_view line) {
        m_fields.clear();
        splitFields(line, m_fields);
        m_cells.fill({});
        for (std::size_t i = 0; i < m_fields.size() && i < kFieldCount; ++i)
            m_cells[i] = m_fields[i];
        if (m_fields.size() > kFieldCount) {
            m_joined.assign(m_fields[kFieldCount - 1]);
            for (std::size_t i = kFieldCount; i < m_fields.size(); ++i)
                m_joined.append(" ").append(m_fields[i]);
            m_cells[kFieldCount - 1] = m_joined;
            m_err << m_name << ":" << record + 1 << ": в записи " << m_fields.size()
                  << " полей (её разрывает символ CR): поля после 13-го выгружены в «"
                  << fieldNames(kFieldCount - 1).russian << "» через пробел\n";
        }
        return m_cells;
    }

private:
    std::string_view m_name;
    std::ostream& m_err;
    std::vector<std::string_view> m_fields;
    std::string m_joined;
    Cells m_cells;
};

bool needsQuotes(std::string_view cell) {
    if (cell.empty())
        return false;
    if (cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' || cell.back() == '\t')
        return true;
    return cell.find_first_of(";\"\r\n") != std::string_view::npos;
}

// UTF-8 of each Windows-1251 byte, precomputed: the export's one hot loop.
struct Utf8Table {
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<unsigned char, 256> size{};
    Utf8Table() {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(b)));
            size[b] = static_cast<unsigned char>(utf8.size());
            std::copy(utf8.begin(), utf8.end(), bytes[b].begin());
        }
    }
};

void appendUtf8(std::string& out, std::string_view cp1251) {
    static const Utf8Table table;
    for (char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            out.append(table.bytes[b].data(), table.size[b]);
    }
}

void appendCsvCell(std::string& out, std::string_view cell) {
    if (!needsQuotes(cell)) {
        appendUtf8(out, cell);
        return;
    }
    out += '"';
    for (std::size_t quote = cell.find('"'); quote != std::string_view::npos; quote = cell.find('"')) {
        appendUtf8(out, cell.substr(0, quote + 1));
        out += '"';
        cell.remove_prefix(quote + 1);
    }
    appendUtf8(out, cell);
    out += '"';
}

void noteTrailingBytes(std::string_view name, const Catalogue& catalogue, std::ostream& err) {
    const std::uint64_t left = catalogue.bytes().size() - catalogue.consumedBytes();
    if (left)
        err << name << ":" << catalogue.recordCount() + 1 << ": " << left
            << " байт после последнего перевода строки (LF) не образуют записи и не выгружены\n";
}

std::string csvOf(std::string_view name, const Catalogue& catalogue, std::ostream& err) {
    std::string out;
    out.reserve(catalogue.bytes().size() * 7 / 4 + 64);
    out += "\xEF\xBB\xBF"; // the mark by which spreadsheets know UTF-8
    for (int field = 0; field < kFieldCount; ++field) {
        if (field)
            out += ';';
        out += fieldNames(field).russian;
    }
    out += "\r\n";
    RecordCells cellsOf(name, err);
    for (std::uint32_t record = 0; record < catalogue.recordCount(); ++record) {
        const Cells& cells = cellsOf.of(record, catalogue.line(record));
        for (int field = 0; field < kFieldCount; ++field) {
            if (field)
                out += ';';
            appendCsvCell(out, cells[static_cast<std::size_t>(field)]);
        }
        out += "\r\n";
    }
    noteTrailingBytes(name, catalogue, err);
    return out;
}

#ifdef TAMVELOR_XLSX_WRITER
// Every cell is text, so that a stock identifier "0042" stays "0042" and no description is
// read as a formula.
void writeXlsx(const std::string& path, std::string_view name, const Catalogue& catalogue, std::ostream& err) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw InputError("не удаётся записать " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Каталог");
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_error status = LXW_NO_ERROR;
    const auto put = [&](lxw_row_t row, lxw_col_t column, const std::string& utf8) {
        if (status != LXW_NO_ERROR)
            return;
        // An empty cell is written as a blank one with the text format, so that a record of
        // empty fields keeps its row.
        status = utf8.empty() ? worksheet_write_blank(sheet, row, column, text)
                              : worksheet_write_string(sheet, row, column, utf8.c_str(), text);
    };
    for (int field = 0; field < kFieldCount; ++field)
        put(0, static_cast<lxw_col_t>(field), fieldNames(field).russian);
    RecordCells cellsOf(name, err);
    std::string utf8;
    for (std::uint32_t record = 0; record < catalogue.recordCount(); ++record) {
        const Cells& cells = cellsOf.of(record, catalogue.line(record));
        for (int field = 0; field < kFieldCount; ++field) {
            utf8.clear();
            appendUtf8(utf8, cells[static_cast<std::size_t>(field)]);
            put(static_cast<lxw_row_t>(record + 1), static_cast<lxw_col_t>(field), utf8);
        }
    }
    noteTrailingBytes(name, catalogue, err);
    const lxw_error closed = workbook_close(workbook);
    if (status != LXW_NO_ERROR)
        throw InputError("не удаётся выгрузить в XLSX: " + std::string(lxw_strerror(status)));
    if (closed != LXW_NO_ERROR)
        throw InputError("не удаётся записать XLSX: " + std::string(lxw_strerror(closed)));
}
#endif

} // namespace

bool writesXlsx() {
#ifdef TAMVELOR_XLSX_WRITER
    return true;
#else
    return false;
#endif
}

std::string exportCsv(std::string_view catalogueName, std::string bytes, std::ostream& err) {
    const Catalogue catalogue = Catalogue::fromBytes(std::move(bytes));
    return csvOf(catalogueName, catalogue, err);
}

int runExport(const ExportOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    if (options.format != "csv" && options.format != "xlsx")
        throw InputError("формат «" + options.format + "» неизвестен: есть csv и xlsx");
    if (options.format == "xlsx" && !writesXlsx())
        throw InputError("эта сборка tamvelor-cat не пишет XLSX; выгрузите каталог в CSV");
    std::optional<ReplacingFile> file;
    if (options.output && *options.output != "-")
        file.emplace(*options.output);
    const std::string name = source.displayName();
    const Catalogue catalogue = loadInputCatalogue(source, Catalogue::Order::FileOnly);
    if (options.format == "csv") {
        const std::string csv = csvOf(name, catalogue, err);
        if (file)
            file->write(csv);
        else
            out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    }
#ifdef TAMVELOR_XLSX_WRITER
    else if (file) {
        writeXlsx(file->temporaryPath(), name, catalogue, err);
    } else {
        // The library writes a file by name: through one beside the working folder's temporary
        // files, then to the standard output.
        ReplacingFile scratch(".tamvelor-cat-export.xlsx");
        writeXlsx(scratch.temporaryPath(), name, catalogue, err);
        std::ifstream written(scratch.temporaryPath(), std::ios::binary);
        out << written.rdbuf();
    }
#endif
    if (file)
        file->commit();
    err << "Записей: " << catalogue.recordCount() << ".\n";
    return 0;
}

} // namespace tamvelor::cat
