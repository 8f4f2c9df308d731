#include "tools/cat/export.h"

#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "tools/cat/commands.h"
#include "tools/cat/field_names.h"
#include "tools/cat/lines.h"
#include "tools/cat/piece_writer.h"
#include "tools/cat/replacing_file.h"
#include "tools/cat/text_blocks.h"

#ifdef TAMVELOR_XLSX_WRITER
#include <xlsxwriter.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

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

    const Cells& of(std::uint64_t record, std::string_view line) {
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

// UTF-8 of each Windows-1251 byte, precomputed: the export's one hot loop. Each is stored as
// four bytes at once, of which the next character overwrites the ones past its size.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};
    std::array<bool, 256> needsQuotes{}; // a cell holding the byte is quoted in CSV
    Utf8Table() {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(b)));
            size[b] = static_cast<unsigned char>(utf8.size());
            std::copy(utf8.begin(), utf8.end(), bytes[b].begin());
        }
        for (const char c : std::string_view(";\"\r\n"))
            needsQuotes[static_cast<unsigned char>(c)] = true;
    }
};

const Utf8Table& utf8Table() {
    static const Utf8Table table;
    return table;
}

// Writes the UTF-8 of `cp1251` at `out`, which has room for three bytes a byte and one more.
char* putUtf8(char* out, std::string_view cp1251) {
    const Utf8Table& table = utf8Table();
    for (char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        std::memcpy(out, table.bytes[b].data(), 4);
        out += table.size[b];
    }
    return out;
}

// The UTF-8 of a cell that needs no quotes, at `out`, which has room for three bytes a byte and
// sixteen more; null when the cell needs quotes after all.
char* putPlainCell(char* out, std::string_view cell) {
    const Utf8Table& table = utf8Table();
    const char* in = cell.data();
    const std::size_t size = cell.size();
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t written = 0;
        pos += cyrillicCp1251ToUtf8(in + pos, size - pos, out, written);
        out += written;
        // The block the fast loop stopped at goes byte by byte.
        const std::size_t until = std::min(size, pos + 8);
        for (; pos < until; ++pos) {
            const auto b = static_cast<unsigned char>(in[pos]);
            if (table.needsQuotes[b])
                return nullptr;
            std::memcpy(out, table.bytes[b].data(), 4);
            out += table.size[b];
        }
    }
    return out;
}

// A cell at `out`, which has room for three bytes a byte, two quotes and sixteen bytes more.
char* putCsvCell(char* out, std::string_view cell) {
    const bool blankEnds =
        !cell.empty() && (cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' || cell.back() == '\t');
    if (!blankEnds) {
        if (char* end = putPlainCell(out, cell))
            return end;
    }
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

void noteTrailingBytes(std::string_view name, const LinesRead& read, std::ostream& err) {
    if (read.trailing)
        err << name << ":" << read.records + 1 << ": " << read.trailing
            << " байт после последнего перевода строки (LF) не образуют записи и не выгружены\n";
}

constexpr std::size_t kPieceBytes = 512u << 10;

// The CSV in pieces of some megabytes: `lines` is a forEachLine over the catalogue; `handOn`
// takes the first so many bytes of `piece`, which is then overwritten with the next ones.
template <typename Lines, typename HandOn>
LinesRead writeCsv(std::string_view name, Lines&& lines, std::string& piece, std::ostream& err, HandOn&& handOn) {
    std::string header = "\xEF\xBB\xBF"; // the mark by which spreadsheets know UTF-8
    for (int field = 0; field < kFieldCount; ++field) {
        if (field)
            header += ';';
        header += fieldNames(field).russian;
    }
    header += "\r\n";
    if (piece.size() < header.size())
        piece.resize(header.size());
    std::memcpy(piece.data(), header.data(), header.size());
    std::size_t used = header.size();
    RecordCells cellsOf(name, err);
    const LinesRead read = lines([&](std::uint64_t record, std::string_view line) {
        const Cells& cells = cellsOf.of(record, line);
        // Three bytes a byte at most, a doubled quote among them, and two quotes, a ';' a cell,
        // and room for the last block of sixteen bytes.
        const std::size_t most = line.size() * 3 + kFieldCount * 4 + 32;
        if (used > 0 && used + most > kPieceBytes) {
            handOn(used);
            used = 0;
        }
        // The string grows to the piece's size as it fills and stays at its largest, so that its
        // bytes are cleared once, and a small catalogue's few.
        if (piece.size() < used + most)
            piece.resize(std::max(used + most, std::min(kPieceBytes, 2 * piece.size() + 4096)));
        char* const start = piece.data();
        char* out = start + used;
        for (int field = 0; field < kFieldCount; ++field) {
            if (field)
                *out++ = ';';
            out = putCsvCell(out, cells[static_cast<std::size_t>(field)]);
        }
        *out++ = '\r';
        *out++ = '\n';
        used = static_cast<std::size_t>(out - start);
    });
    handOn(used);
    noteTrailingBytes(name, read, err);
    return read;
}

#ifdef TAMVELOR_XLSX_WRITER
void appendUtf8(std::string& out, std::string_view cp1251) {
    const std::size_t at = out.size();
    out.resize(at + cp1251.size() * 3 + 1);
    out.resize(static_cast<std::size_t>(putUtf8(out.data() + at, cp1251) - out.data()));
}

// Every cell is text, so that a stock identifier "0042" stays "0042" and no description is
// read as a formula.
template <typename Lines>
LinesRead writeXlsx(const std::string& path, std::string_view name, Lines&& lines, std::ostream& err) {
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
    const LinesRead read = lines([&](std::uint64_t record, std::string_view line) {
        const Cells& cells = cellsOf.of(record, line);
        for (int field = 0; field < kFieldCount; ++field) {
            utf8.clear();
            appendUtf8(utf8, cells[static_cast<std::size_t>(field)]);
            put(static_cast<lxw_row_t>(record + 1), static_cast<lxw_col_t>(field), utf8);
        }
    });
    noteTrailingBytes(name, read, err);
    const lxw_error closed = workbook_close(workbook);
    if (status != LXW_NO_ERROR)
        throw InputError("не удаётся выгрузить в XLSX: " + std::string(lxw_strerror(status)));
    if (closed != LXW_NO_ERROR)
        throw InputError("не удаётся записать XLSX: " + std::string(lxw_strerror(closed)));
    return read;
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
    std::string csv;
    std::string piece;
    const auto lines = [&](auto&& line) {
        return forEachLine(std::string_view(bytes), line);
    };
    writeCsv(catalogueName, lines, piece, err, [&](std::size_t used) { csv.append(piece, 0, used); });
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
    InputReader reader(source);
    const auto lines = [&](auto&& line) {
        return forEachLine(reader, line);
    };
    LinesRead read;
    if (options.format == "csv") {
        // The CSV is written by a second thread while the next piece is made.
        PieceWriter writer(
            [&](std::string_view piece) {
                if (file)
                    file->write(piece);
                else
                    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            },
            kPieceBytes);
        read = writeCsv(name, lines, writer.piece(), err, [&](std::size_t used) { writer.handOn(used); });
        writer.finish(0);
    }
#ifdef TAMVELOR_XLSX_WRITER
    else if (file) {
        read = writeXlsx(file->temporaryPath(), name, lines, err);
    } else {
        // The library writes a file by name: through one beside the working folder's temporary
        // files, then to the standard output.
        ReplacingFile scratch(".tamvelor-cat-export.xlsx");
        read = writeXlsx(scratch.temporaryPath(), name, lines, err);
        std::ifstream written(scratch.temporaryPath(), std::ios::binary);
        out << written.rdbuf();
    }
#endif
    if (file)
        file->commit();
    err << "Записей: " << read.records << ".\n";
    return 0;
}

} // namespace tamvelor::cat
