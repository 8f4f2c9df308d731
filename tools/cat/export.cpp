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

const Utf8Table& utf8Table() {
    static const Utf8Table table;
    return table;
}

// Writes the UTF-8 of `cp1251` at `out`, which has room for three bytes a byte.
char* putUtf8(char* out, std::string_view cp1251) {
    const Utf8Table& table = utf8Table();
    for (char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *out++ = c;
        } else {
            const auto& bytes = table.bytes[b];
            out[0] = bytes[0];
            out[1] = bytes[1];
            out[2] = bytes[2];
            out += table.size[b];
        }
    }
    return out;
}

// A cell at `out`, which has room for three bytes a byte and two quotes.
char* putCsvCell(char* out, std::string_view cell) {
    if (!needsQuotes(cell))
        return putUtf8(out, cell);
    *out++ = '"';
    for (std::size_t quote = cell.find('"'); quote != std::string_view::npos; quote = cell.find('"')) {
        out = putUtf8(out, cell.substr(0, quote + 1));
        *out++ = '"';
        cell.remove_prefix(quote + 1);
    }
    out = putUtf8(out, cell);
    *out++ = '"';
    return out;
}

void noteTrailingBytes(std::string_view name, const Catalogue& catalogue, std::ostream& err) {
    const std::uint64_t left = catalogue.bytes().size() - catalogue.consumedBytes();
    if (left)
        err << name << ":" << catalogue.recordCount() + 1 << ": " << left
            << " байт после последнего перевода строки (LF) не образуют записи и не выгружены\n";
}

// The CSV, handed to `write` in pieces of some megabytes: the whole of it is never held.
template <typename Write>
void writeCsv(std::string_view name, const Catalogue& catalogue, std::ostream& err, Write&& write) {
    constexpr std::size_t kPiece = 8u << 20;
    std::string buffer;
    buffer.reserve(kPiece);
    buffer += "\xEF\xBB\xBF"; // the mark by which spreadsheets know UTF-8
    for (int field = 0; field < kFieldCount; ++field) {
        if (field)
            buffer += ';';
        buffer += fieldNames(field).russian;
    }
    buffer += "\r\n";
    RecordCells cellsOf(name, err);
    for (std::uint32_t record = 0; record < catalogue.recordCount(); ++record) {
        const std::string_view line = catalogue.line(record);
        const Cells& cells = cellsOf.of(record, line);
        // Three bytes a byte at most, a doubled quote among them, and two quotes, a ';' a cell.
        const std::size_t most = line.size() * 3 + kFieldCount * 4 + 16;
        if (buffer.size() + most > buffer.capacity() && !buffer.empty()) {
            write(std::string_view(buffer));
            buffer.clear();
        }
        const std::size_t at = buffer.size();
        buffer.resize(at + most);
        char* out = buffer.data() + at;
        for (int field = 0; field < kFieldCount; ++field) {
            if (field)
                *out++ = ';';
            out = putCsvCell(out, cells[static_cast<std::size_t>(field)]);
        }
        *out++ = '\r';
        *out++ = '\n';
        buffer.resize(static_cast<std::size_t>(out - buffer.data()));
    }
    write(std::string_view(buffer));
    noteTrailingBytes(name, catalogue, err);
}

#ifdef TAMVELOR_XLSX_WRITER
void appendUtf8(std::string& out, std::string_view cp1251) {
    const std::size_t at = out.size();
    out.resize(at + cp1251.size() * 3);
    out.resize(static_cast<std::size_t>(putUtf8(out.data() + at, cp1251) - out.data()));
}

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
    std::string csv;
    writeCsv(catalogueName, catalogue, err, [&](std::string_view piece) { csv += piece; });
    return csv;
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
        writeCsv(name, catalogue, err, [&](std::string_view piece) {
            if (file)
                file->write(piece);
            else
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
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
