#include "tools/cat/import.h"

#include "catalogue/cover_names.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/input_file.h"
#include "catalogue/large_buffer.h"
#include "tools/cat/cell_text.h"
#include "tools/cat/cover_copies.h"
#include "tools/cat/csv_parts.h"
#include "tools/cat/csv_reader.h"
#include "tools/cat/field_names.h"
#include "tools/cat/piece_writer.h"
#include "tools/cat/replacing_file.h"
#include "tools/cat/sheet_rows.h"
#ifdef TAMVELOR_SPREADSHEETS
#include "tools/cat/spreadsheet_reader.h"
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>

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

// A record's line: its fields joined by the separator.
void appendLine(const std::array<std::string, kFieldCount>& fields, bool lfOnly, std::string& out) {
    for (int field = 0; field < kFieldCount; ++field) {
        if (field)
            out += "&&";
        out += fields[static_cast<std::size_t>(field)];
    }
    out += lfOnly ? "\n" : "\r\n";
}

// A row's cells as the fields of a record, by each column's field (-1 for none): `fields` is
// overwritten. `pastLastColumn(column)` is called for a cell with text past the last column
// (and throws), `mended(column, field, mends)` for a cell mended; columns count from 0.
template <class PastLastColumn, class Mended>
void fillFields(const std::vector<std::string>& cells, const std::vector<int>& columnField, CellText encoding,
                bool replace, std::array<std::string, kFieldCount>& fields, PastLastColumn pastLastColumn,
                Mended mended) {
    for (std::string& field : fields)
        field.clear();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c >= columnField.size()) {
            if (!cells[c].empty())
                pastLastColumn(c);
            continue;
        }
        const int field = columnField[c];
        if (field < 0 || field == kCoverColumn)
            continue;
        CellMends mends;
        cellToField(cells[c], encoding, field == kFieldCount - 1, replace, mends,
                    fields[static_cast<std::size_t>(field)]);
        if (mends.any())
            mended(c, field, mends);
    }
}

// Rows to records: the header row decides which column feeds which field, every later row
// becomes one line of the catalogue.
class RecordBuilder : public RowSink {
public:
    static constexpr std::size_t kPieceBytes = 512u << 10;

    // With `writer`, the records go to OUT's temporary file in pieces as they come: it is
    // renamed over OUT only when the whole import succeeded, so nothing needs holding back.
    // Without, they gather in pieces (heldPieces(), then `output`): grown as one string, they
    // would be copied whole each time it doubles, into memory never touched before.
    RecordBuilder(const ImportOptions& options, std::string sourceName, CellText encoding, std::ostream& err,
                  std::string& output, PieceWriter* writer, CoverCopies& covers)
        : m_options(options)
        , m_source(std::move(sourceName))
        , m_encoding(encoding)
        , m_err(err)
        , m_output(writer ? writer->piece() : output)
        , m_writer(writer)
        , m_covers(covers) {}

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

    // The lines of `count` records made apart, after the records so far. `lines` is left empty,
    // perhaps with memory of the writer's to use again.
    void appendLines(std::string& lines, std::uint64_t count) {
        m_records += count;
        if (m_lackingCells) {
            lines.clear();
            return;
        }
        handOnOutput();
        std::swap(m_output, lines);
        handOnOutput();
    }

    CellText encoding() const { return m_encoding; }
    // The field of each column, -1 for none.
    const std::vector<int>& columnFields() const { return m_columnField; }
    // The output's full pieces, without a writer; `output` holds what follows them.
    const std::vector<std::string>& heldPieces() const { return m_held; }
    bool started() const { return m_started; }
    bool hadHeader() const { return m_header; }
    std::uint64_t records() const { return m_records; }
    std::uint64_t mendedCells() const { return m_mendedCells; }
    std::uint64_t lackingCells() const { return m_lackingCells; }
    std::size_t ignoredColumns() const { return m_ignored; }
    // Whether the header names a column of pictures, and how many of its cells name one.
    bool hasCoverColumn() const { return m_coverColumn.has_value(); }
    std::uint64_t coverCells() const { return m_coverCells; }

private:
    std::string place(std::uint64_t row, std::size_t column) const {
        return m_source + ":" + std::to_string(row) + ":" + std::to_string(column);
    }

    // A first row that names at least two fields is the header; fewer, and it is data.
    bool takeHeader(std::uint64_t number, const std::vector<std::string>& cells) {
        const std::vector<int> named = fieldsNamedBy(cells, m_encoding == CellText::Cp1251);
        if (!namesAHeader(named))
            return false;
        std::array<std::size_t, kCoverColumn + 1> columnOf{};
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
            if (field == kCoverColumn)
                m_coverColumn = c;
        }
        m_columnField = named;
        if (m_ignored)
            m_err << m_source << ":" << number << ": столбцы, которые не называют поле каталога, пропущены: " << ignored
                  << '\n';
        return true;
    }

    void addRecord(std::uint64_t number, std::vector<std::string>& cells) {
        std::array<std::string, kFieldCount>& fields = m_fields;
        const auto pastLastColumn = [&](std::size_t c) {
            throw TableError(place(number, c + 1) + ": ячейка «" + excerpt(cells[c], m_encoding) + "» стоит за " +
                             (m_header ? "последним столбцом заголовка (их " + std::to_string(m_columnField.size()) +
                                             "): к какому полю она относится, неясно"
                                       : "последним, 13-м полем записи: у неё нет поля в каталоге"));
        };
        const auto mended = [&](std::size_t c, int field, const CellMends& mends) {
            ++m_mendedCells;
            if (!mends.lacking.empty())
                ++m_lackingCells;
            for (const std::string& message : mendMessages(mends))
                m_err << place(number, c + 1) << ": «" << fieldNames(field).russian << "»: " << message << '\n';
        };
        fillFields(cells, m_columnField, m_encoding, m_options.replace, fields, pastLastColumn, mended);
        ++m_records;
        if (m_coverColumn && *m_coverColumn < cells.size() && !cells[*m_coverColumn].empty()) {
            const std::string& path = cells[*m_coverColumn];
            ++m_coverCells;
            m_covers.add(place(number, *m_coverColumn + 1), number,
                         m_encoding == CellText::Cp1251 ? cp1251ToUtf8(path) : path, fields[StockId]);
        }
        if (m_lackingCells)
            return; // nothing is written; the rest is read only for its messages
        appendLine(fields, m_options.lfOnly, m_output);
        if (m_output.size() >= kPieceBytes)
            handOnOutput();
    }

    // The output made so far to the writer, or to the pieces held.
    void handOnOutput() {
        if (m_output.empty())
            return;
        if (m_writer) {
            m_writer->handOn(m_output.size());
            m_output.clear();
        } else {
            m_held.push_back(std::exchange(m_output, std::string()));
        }
    }

    const ImportOptions& m_options;
    std::string m_source;
    CellText m_encoding;
    std::ostream& m_err;
    std::string& m_output;
    PieceWriter* m_writer;
    std::vector<std::string> m_held;
    CoverCopies& m_covers;
    std::optional<std::size_t> m_coverColumn;
    std::uint64_t m_coverCells = 0;
    bool m_started = false;
    bool m_header = false;
    std::vector<int> m_columnField;                // by column; -1 for a column that names no field
    std::array<std::string, kFieldCount> m_fields; // kept from row to row for their memory
    std::uint64_t m_records = 0;
    std::uint64_t m_mendedCells = 0;
    std::uint64_t m_lackingCells = 0;
    std::size_t m_ignored = 0;
};

// The records of a part of a CSV read on its own thread, by the columns' fields the header gave:
// held until the part is taken in its place. A row that would need telling the user about (a
// mended cell, a cell past the last column) is refused; the part is then read again in order.
class PartRecords final : public PartSink {
public:
    struct RowNeedsTelling {};

    PartRecords(const ImportOptions& options, CellText encoding, std::vector<int> columnField)
        : m_options(options)
        , m_encoding(encoding)
        , m_columnField(std::move(columnField)) {}

    void clear() override {
        m_lines.clear();
        m_records = 0;
    }

    void row(std::uint64_t, std::vector<std::string>& cells) override {
        const auto needsTelling = [](auto&&...) {
            throw RowNeedsTelling{};
        };
        fillFields(cells, m_columnField, m_encoding, m_options.replace, m_fields, needsTelling, needsTelling);
        appendLine(m_fields, m_options.lfOnly, m_lines);
        ++m_records;
    }

    std::string& lines() { return m_lines; }
    std::uint64_t records() const { return m_records; }

private:
    const ImportOptions& m_options;
    CellText m_encoding;
    std::vector<int> m_columnField;
    std::array<std::string, kFieldCount> m_fields;
    std::string m_lines;
    std::uint64_t m_records = 0;
};

// A stream's whole bytes in one buffer of its own pages, in room that doubles as it fills.
struct SourceBytes {
    LargeBuffer buffer;
    std::size_t size = 0;
    std::string_view text() const { return {buffer.data(), size}; }
};

SourceBytes readWhole(InputReader& reader) {
    SourceBytes bytes;
    bytes.buffer = LargeBuffer(std::size_t{64} << 10);
    for (;;) {
        if (bytes.size == bytes.buffer.capacity()) {
            LargeBuffer larger(bytes.buffer.capacity() * 2);
            std::memcpy(larger.data(), bytes.buffer.data(), bytes.size);
            bytes.buffer = std::move(larger);
        }
        constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
        const std::size_t room = std::min(bytes.buffer.capacity() - bytes.size, kMostAtOnce);
        const std::size_t got = reader.read(bytes.buffer.data() + bytes.size, room);
        if (got == 0)
            break;
        bytes.size += got;
    }
    return bytes;
}

// Whether a file's bytes from `from` to `size` are all UTF-8, read in pieces (a character cut
// by a piece's end goes with the next piece).
bool fileIsUtf8(const std::string& path, std::uint64_t size, std::size_t from) {
    std::optional<InputFile> file = InputFile::open(path);
    if (!file)
        throw InputError("не удаётся прочитать файл " + path);
    constexpr std::size_t kPiece = 8u << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece + 4);
    std::size_t carried = 0;
    for (std::uint64_t offset = from; offset < size;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - offset));
        const std::optional<std::size_t> got = file->readAt(buffer.get() + carried, wanted, offset);
        if (!got)
            throw InputError("не удаётся прочитать файл " + path);
        if (*got == 0)
            break; // the file shrank meanwhile
        offset += *got;
        const std::size_t held = carried + *got;
        std::size_t whole = held;
        if (offset < size) {
            // Back from the end over at most three continuation bytes to a character's start.
            std::size_t lead = held;
            while (lead > 0 && held - lead < 4 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0) {
                const auto first = static_cast<unsigned char>(buffer[lead - 1]);
                const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
                if (held - (lead - 1) < length)
                    whole = lead - 1;
            }
        }
        if (!isValidUtf8(std::string_view(buffer.get(), whole)))
            return false;
        carried = held - whole;
        std::memmove(buffer.get(), buffer.get() + whole, carried);
    }
    return carried == 0 || isValidUtf8(std::string_view(buffer.get(), carried));
}

std::optional<char> delimiterOf(const std::string& typed) {
    if (typed == ";" || typed == ",")
        return typed[0];
    if (typed == "\t" || typed == "\\t" || typed == "tab" || typed == "TAB")
        return '\t';
    return std::nullopt;
}

} // namespace

namespace {

void readRestInParts(const CsvPartsSource& source, std::uint64_t from, const CsvFormat& format, std::size_t partBytes,
                     const ImportOptions& options, const std::string& name, RecordBuilder& builder) {
    CsvPartsPlan plan;
    plan.from = from;
    plan.firstRow = format.nextRow;
    plan.partBytes = partBytes;
    plan.threads = options.partThreads >= 0 ? options.partThreads
                                            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    plan.delimiter = format.delimiter;
    plan.sourceName = name;
    readCsvParts(
        source, plan,
        [&]() -> std::unique_ptr<PartSink> {
            return std::make_unique<PartRecords>(options, builder.encoding(), builder.columnFields());
        },
        [&](PartSink& sink) {
            auto& part = static_cast<PartRecords&>(sink);
            builder.appendLines(part.lines(), part.records());
        },
        builder);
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

    // A file is read in pieces as the reading goes (read apart once more when its encoding is to
    // be detected); a stream is read whole first.
    InputReader reader(source);
    SourceBytes whole;
    std::optional<CsvText> text;
    if (reader.isRegularFile()) {
        text.emplace([&](char* to, std::size_t capacity) { return reader.read(to, capacity); },
                     [&](std::size_t from) { return fileIsUtf8(source.path, *reader.sizeAtOpen(), from); });
    } else {
        whole = readWhole(reader);
        text.emplace(whole.text());
    }
    const std::string_view bytes(text->data(), text->size());
    if (bytes.empty())
        throw TableError(name + ": файл пуст — в нём нет ни одной строки");
    std::string output;
    std::optional<PieceWriter> writer;
    if (file)
        writer.emplace([&](std::string_view piece) { file->write(piece); }, RecordBuilder::kPieceBytes);
    // Pictures named in a column "Обложка" go to covers/ beside OUT; a relative path starts in
    // the table's folder.
    std::string sourceFolder;
    if (!source.isStandardInput())
        sourceFolder = folderOf(source.path);
    CoverCopies covers(sourceFolder, file ? std::optional<std::string>(coversFolderOf(*options.output)) : std::nullopt,
                       err);
    RecordBuilder builder(options, name, CellText::Utf8, err, output, writer ? &*writer : nullptr, covers);
    const std::string_view start(bytes.data(), std::min<std::size_t>(bytes.size(), 8));
    if (start.starts_with("\xD0\xCF\x11\xE0"))
        throw TableError(name + ": это таблица старого формата XLS; сохраните её как XLSX, ODS или CSV");
    if (start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06")) {
        if (options.encoding || options.delimiter)
            throw TableError("--encoding и --delimiter — только для CSV, а " + name + " — архив ZIP");
#ifdef TAMVELOR_SPREADSHEETS
        SpreadsheetOptions sheet{name, options.sheet};
        text->readAll();
        readSpreadsheet(std::string(text->data(), text->size()), sheet, builder);
#else
        throw TableError(name + ": эта сборка tamvelor-cat не читает XLSX и ODS; сохраните таблицу как CSV (UTF-8)");
#endif
    } else {
        if (options.sheet)
            throw TableError("--sheet — только для XLSX и ODS, а " + name + " — текст (CSV)");
        // Once the header is read, the rest of a large table is read in parts on all cores.
        CsvPartsSource parts;
        if (reader.isRegularFile()) {
            parts.size = *reader.sizeAtOpen();
            parts.readAt = [&](char* to, std::size_t capacity, std::uint64_t offset) {
                return reader.readAt(to, capacity, offset);
            };
        } else {
            parts.size = whole.size;
            parts.readAt = [&](char* to, std::size_t capacity, std::uint64_t offset) {
                const std::string_view rest = whole.text().substr(std::min<std::uint64_t>(offset, whole.size));
                const std::size_t got = std::min(capacity, rest.size());
                std::memcpy(to, rest.data(), got);
                return got;
            };
        }
        const std::size_t partBytes = std::max<std::size_t>(options.partBytes, 1);
        csv.handOver = [&](std::uint64_t next, std::uint64_t) {
            return !builder.hasCoverColumn() && parts.size - std::min(parts.size, next) > partBytes;
        };
        const CsvFormat format = readCsv(*text, csv, builder);
        if (format.handedOverAt)
            readRestInParts(parts, *format.handedOverAt, format, partBytes, options, name, builder);
    }
    if (!builder.started())
        throw TableError(name + ": в файле нет ни одной строки с текстом");
    if (builder.records() == 0)
        throw TableError(name + ": в файле только строка заголовка, записей нет");

    const auto summary = [&](std::string_view ending) {
        err << "Записей: " << builder.records() << ". Исправлено ячеек: " << builder.mendedCells()
            << ". Пропущено столбцов: " << builder.ignoredColumns() << ".";
        if (builder.hasCoverColumn() && file)
            err << " Скопировано картинок: " << covers.count() << ".";
        err << ending << '\n';
    };
    if (builder.lackingCells()) {
        summary(" Ничего не записано: в " + std::to_string(builder.lackingCells()) +
                " ячейках есть знаки, которых нет в Windows-1251 (--replace заменит их ближайшими)");
        return 1;
    }
    if (file) {
        writer->finish(writer->piece().size());
        covers.prepare();
        covers.commit();
        file->commit();
    } else {
        if (builder.coverCells())
            err << name
                << ": картинки из столбца «Обложка» не скопированы: каталог выведен на стандартный вывод, "
                   "а картинки ложатся в папку covers/ рядом с файлом каталога (-o)\n";
        for (const std::string& piece : builder.heldPieces())
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out.write(output.data(), static_cast<std::streamsize>(output.size()));
    }
    summary("");
    return 0;
}

} // namespace tamvelor::cat
