#include "tools/cat/check.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/large_buffer.h"
#include "catalogue/parallel.h"
#include "catalogue/stock_id.h"
#include "search/disc_filter.h"
#include "tools/cat/csv_reader.h"
#include "tools/cat/field_names.h"
#include "tools/cat/terminal_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace tamvelor::cat {

std::string fieldName(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < kFieldNames.size())
        return std::string(kFieldNames[static_cast<std::size_t>(index)]);
    return "поле №" + std::to_string(index);
}

std::string_view kindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::SeparatorCount:
        return "separator-count";
    case FindingKind::StrayCarriageReturn:
        return "stray-cr";
    case FindingKind::NulByte:
        return "nul-byte";
    case FindingKind::TrailingBytes:
        return "trailing-bytes";
    case FindingKind::EmptyTitles:
        return "empty-titles";
    case FindingKind::StockIdNotNumber:
        return "stock-id-not-number";
    case FindingKind::StockIdCollision:
        return "stock-id-collision";
    case FindingKind::ByteOrderMark:
        return "byte-order-mark";
    case FindingKind::Utf16Text:
        return "utf16-text";
    case FindingKind::Utf8Text:
        return "utf8-text";
    case FindingKind::Byte98:
        return "byte-98";
    case FindingKind::GenreNotFound:
        return "genre-not-found";
    case FindingKind::VendorNotFound:
        return "vendor-not-found";
    case FindingKind::SplitRecord:
        return "split-record";
    case FindingKind::PriceNotNumber:
        return "price-not-number";
    case FindingKind::NumCdNotNumber:
        return "num-cd-not-number";
    case FindingKind::TitleBlanks:
        return "title-blanks";
    case FindingKind::DuplicateTitle:
        return "duplicate-title";
    case FindingKind::LossyQuestionMark:
        return "lossy-question-mark";
    case FindingKind::UnusedCover:
        return "unused-cover";
    case FindingKind::HiddenCover:
        return "hidden-cover";
    case FindingKind::MissingCover:
        return "missing-cover";
    case FindingKind::SpreadsheetTable:
        return "spreadsheet-table";
    }
    return "unknown";
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Enough of a garbled title to recognise it, not a whole description.
constexpr std::size_t kSampleBytes = 40;

// A field as the README names it, with the code's name beside it: «цена» (Price).
std::string fieldLabel(int index) {
    static constexpr std::array<std::string_view, 13> kWords = {
        "группа",           "код",         "русское название",     "английское название", "жанры",
        "краткое описание", "описание",    "системные требования", "число дисков",        "цена",
        "издатель",         "разработчик", "запасное поле",
    };
    if (index >= 0 && static_cast<std::size_t>(index) < kWords.size())
        return "«" + std::string(kWords[index]) + "» (" + fieldName(index) + ")";
    return fieldName(index);
}

// Russian nouns agree with their number: 1 поле, 2 поля, 5 полей, 11 полей, 21 поле.
std::string counted(std::size_t n, std::string_view one, std::string_view few, std::string_view many) {
    const std::size_t lastTwo = n % 100;
    const std::size_t last = n % 10;
    std::string_view word = many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = one;
        else if (last >= 2 && last <= 4)
            word = few;
    }
    return std::to_string(n) + " " + std::string(word);
}

// Looks a text up in a map of strings without making a string of it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The lines of a group besides `own`, the first few named: a thousand discs with one StockId
// must not make a thousand findings of a thousand numbers each.
std::string otherLines(const std::vector<std::size_t>& lines, std::size_t own) {
    constexpr std::size_t kNamed = 10;
    std::string text;
    std::size_t named = 0;
    for (std::size_t i = 0; i < lines.size() && named < kNamed; ++i) {
        if (lines[i] == own)
            continue;
        if (named++ > 0)
            text += ", ";
        text += std::to_string(lines[i]);
    }
    const std::size_t others = lines.size() - 1;
    if (others > named)
        text += " и ещё в " + counted(others - named, "строке", "строках", "строках");
    return text;
}

bool hasHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The delimiter of a shop's table saved as CSV: a first line without the catalogue's own
// separator that import, reading it as it reads a table, would take for the table's header.
std::optional<char> tableHeaderDelimiter(std::string_view head) {
    const std::string_view line = head.substr(0, head.find('\n'));
    if (line.find("&&") != std::string_view::npos)
        return std::nullopt;
    struct FirstRow : RowSink {
        void cellText(CellText text) override { cp1251 = text == CellText::Cp1251; }
        void row(std::uint64_t, std::vector<std::string>& row) override {
            if (cells.empty())
                cells = std::move(row);
        }
        bool cp1251 = false;
        std::vector<std::string> cells;
    } first;
    try {
        const CsvFormat format = readCsv(line, CsvOptions{}, first);
        if (namesAHeader(fieldsNamedBy(first.cells, first.cp1251)))
            return format.delimiter;
    } catch (const TableError&) {
        // A line that is no table's row, such as a quote that never closes, is no header.
    }
    return std::nullopt;
}

// A file saved in UTF-16: by its byte-order mark, or else by its NULs, which ASCII characters
// (digits, blanks, the separators) leave in every second byte and only there.
std::optional<std::string> utf16Name(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return "UTF-16 (LE, с меткой порядка байтов FF FE)";
    if (bytes.starts_with("\xFE\xFF"))
        return "UTF-16 (BE, с меткой порядка байтов FE FF)";
    constexpr std::size_t kLooked = 1 << 16;
    const std::size_t pairs = std::min(bytes.size(), kLooked) / 2;
    std::size_t nulFirst = 0, nulSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        nulFirst += bytes[2 * i] == '\0';
        nulSecond += bytes[2 * i + 1] == '\0';
    }
    const auto pattern = [pairs](std::size_t here, std::size_t there) {
        return pairs >= 2 && there == 0 && here * 4 >= pairs;
    };
    if (pattern(nulSecond, nulFirst))
        return "UTF-16 (LE, без метки порядка байтов)";
    if (pattern(nulFirst, nulSecond))
        return "UTF-16 (BE, без метки порядка байтов)";
    return std::nullopt;
}

// A line as the field split sees it. Every field the split returns is a view into the line's
// own bytes (the breaks put in for missing separators are empty views of nothing), so a byte
// offset can be traced to the field around it.
class SplitLine {
public:
    explicit SplitLine(std::string_view text)
        : m_text(text) {
        splitFields(text, m_fields);
    }

    std::size_t fieldCount() const { return m_fields.size(); }

    int fieldHolding(std::size_t offset) const {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            if (inLine(m_fields[i]) && begin(i) <= offset && offset < end(i))
                return static_cast<int>(i);
        return -1;
    }

    // The bytes of field `index` within the line.
    std::string_view field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

    int fieldEndingAt(std::size_t offset) const {
        for (std::size_t i = m_fields.size(); i-- > 0;)
            if (inLine(m_fields[i]) && end(i) == offset)
                return static_cast<int>(i);
        return -1;
    }

    // A CR that starts a field of its own, and the field it ended. A CR before a separator merges
    // with it into one break, and a CR ending the line breaks nothing.
    struct CrBreak {
        std::size_t at;
        int broken;
    };

    // In line order, from one walk over the fields: each field begins just past the break that
    // ended the one before, so a field that begins right after a CR was begun by it. A file whose
    // lines end in CR alone, but for a final LF, is one line with a CR per record.
    std::vector<CrBreak> crBreaks() const {
        std::vector<CrBreak> breaks;
        for (std::size_t i = 1; i < m_fields.size(); ++i)
            if (inLine(m_fields[i]) && begin(i) > 0 && m_text[begin(i) - 1] == '\r')
                breaks.push_back({begin(i) - 1, static_cast<int>(i - 1)});
        return breaks;
    }

private:
    static bool inLine(std::string_view field) { return field.data() != nullptr; }
    std::size_t begin(std::size_t i) const { return static_cast<std::size_t>(m_fields[i].data() - m_text.data()); }
    std::size_t end(std::size_t i) const { return begin(i) + m_fields[i].size(); }

    std::string_view m_text;
    std::vector<std::string_view> m_fields;
};

// Where a finding goes among those of its line: the order in which they are told.
enum class Phase : std::uint8_t {
    Table,
    ByteOrderMark,
    Encoding,
    SplitRecord,
    Line,
    Collision,
    DuplicateTitle,
    Genre,
    Vendor,
    Trailing,
};

// Findings that a line of a split record would give read alone, and that the record's one
// finding replaces.
bool followsFromASplit(FindingKind kind) {
    switch (kind) {
    case FindingKind::SeparatorCount:
    case FindingKind::EmptyTitles:
    case FindingKind::StockIdNotNumber:
    case FindingKind::StockIdCollision:
    case FindingKind::GenreNotFound:
    case FindingKind::VendorNotFound:
    case FindingKind::PriceNotNumber:
    case FindingKind::NumCdNotNumber:
    case FindingKind::TitleBlanks:
    case FindingKind::DuplicateTitle:
        return true;
    default:
        return false;
    }
}

// Every publisher and no search text: only the genre items ticked narrow the run.
FilterQuery everyPublisherQuery(std::vector<bool> genreTicked) {
    FilterQuery query;
    query.publisher = std::string(allPublishersText());
    query.text = std::string();
    query.genreTicked = std::move(genreTicked);
    return query;
}

FilterQuery publisherQuery(std::string publisher) {
    FilterQuery query = everyPublisherQuery({true});
    query.publisher = std::move(publisher);
    return query;
}

// A text kept for a finding told at the end: no more of it than a quote shows.
std::string_view cutForQuote(std::string_view text) {
    return text.substr(0, kQuotedChars + 1);
}

// The blocks of every core's text stores, cut from large buffers that live as long as the check:
// a million lines' titles come to a hundred megabytes, and the heap would hand them out in fresh
// 4 KiB pages, which cost this kind of machine dearly (docs/performance.md).
class TextBlocks {
public:
    static constexpr std::size_t kBlock = 1 << 16;

    char* take() {
        const std::lock_guard lock(m_mutex);
        if (m_buffers.empty() || m_used + kBlock > m_buffers.back().capacity()) {
            // A small file's few blocks come from the heap; a large one's from ever larger buffers.
            constexpr std::size_t kFirst = std::size_t{1} << 18;
            constexpr std::size_t kLargest = std::size_t{32} << 20;
            m_buffers.emplace_back(m_buffers.empty() ? kFirst : std::min(2 * m_buffers.back().capacity(), kLargest));
            m_used = 0;
        }
        char* const block = m_buffers.back().data() + m_used;
        m_used += kBlock;
        return block;
    }

private:
    std::mutex m_mutex;
    std::vector<LargeBuffer> m_buffers;
    std::size_t m_used = 0;
};

// A table of one entry a line: the whole file's come to megabytes, and take pages of their own
// rather than the heap's fresh small ones (see large_buffer.h); a piece's few thousand come from
// the heap.
template <typename T> using LargeVector = std::vector<T, PageAllocator<T>>;

// Short texts kept one after another in blocks that never move, so that keeping a million of
// them copies none twice.
class TextStore {
public:
    explicit TextStore(TextBlocks& blocks)
        : m_pool(blocks) {}

    // Texts longer than a block holds are cut; the store keeps quotes' worth of text.
    void add(std::string_view text) {
        text = text.substr(0, 0xFFFF);
        if (m_blocks.empty() || m_used + text.size() > kBlock) {
            m_blocks.push_back(m_pool.take());
            m_used = 0;
        }
        // An empty field's view may hold no pointer at all, which memcpy must not be given.
        if (!text.empty())
            std::memcpy(m_blocks.back() + m_used, text.data(), text.size());
        m_refs.push_back((static_cast<std::uint64_t>(m_blocks.size() - 1) << 40) |
                         (static_cast<std::uint64_t>(m_used) << 16) | text.size());
        m_used += text.size();
    }
    std::string_view operator[](std::size_t k) const {
        const std::uint64_t ref = m_refs[k];
        return {m_blocks[ref >> 40] + ((ref >> 16) & 0xFFFFFF), static_cast<std::size_t>(ref & 0xFFFF)};
    }
    void reserve(std::size_t count) { m_refs.reserve(count); }
    TextBlocks& blocks() { return m_pool; }

    // Takes over the texts of another store, after its own.
    void append(TextStore&& other) {
        const std::uint64_t blocks = m_blocks.size();
        for (std::uint64_t ref : other.m_refs)
            m_refs.push_back(ref + (blocks << 40));
        m_blocks.insert(m_blocks.end(), other.m_blocks.begin(), other.m_blocks.end());
        if (!other.m_blocks.empty())
            m_used = other.m_used;
    }

private:
    static constexpr std::size_t kBlock = TextBlocks::kBlock;
    TextBlocks& m_pool;
    std::vector<char*> m_blocks;
    std::size_t m_used = 0;
    LargeVector<std::uint64_t> m_refs; // block, offset and size of each text
};

struct PublisherItem {
    std::string text;
    std::unique_ptr<FilterRule> rule;
    std::unique_ptr<FilterRule> withoutBlank;
};

// The genre and publisher items as rules a line's Genre and Vendor are put to; read by every
// core at once, changed by none.
struct Lists {
    Lists(const ItemList& genres, const ItemList& publishers)
        : genres(genres) {
        // A record passes a run with several items ticked when any of them finds it, so one
        // rule with every item ticked finds what the items ticked one by one would; item 0
        // would switch the criterion off.
        if (!genres.empty()) {
            std::vector<bool> ticked(genres.size(), true);
            ticked[0] = false;
            genreRule = std::make_unique<FilterRule>(everyPublisherQuery(std::move(ticked)), makeGenreKeys(genres));
        }
        // The genre criterion is switched off by a ticked all-genres item, whatever the list.
        const std::vector<std::string> noGenreKeys = makeGenreKeys(ItemList{std::string()});
        for (const std::string& item : publishers) {
            if (item == allPublishersText() || item == choosePublisherText())
                continue; // these mean "no publisher criterion" and find every disc
            PublisherItem entry{item, std::make_unique<FilterRule>(publisherQuery(item), noGenreKeys), nullptr};
            // The usual slip is a Vendor that ends with the name, while the item asks for a
            // blank after it: the item without its trailing blanks tells whether it would find it.
            const std::size_t last = item.find_last_not_of(' ');
            if (last != std::string::npos && last + 1 < item.size())
                entry.withoutBlank =
                    std::make_unique<FilterRule>(publisherQuery(item.substr(0, last + 1)), noGenreKeys);
            this->publishers.push_back(std::move(entry));
        }
    }

    const ItemList& genres;
    std::unique_ptr<FilterRule> genreRule;
    std::vector<PublisherItem> publishers;
};

// The checker reads the file line by line, as it comes, and keeps of each line only what the
// findings told at the end need: its separator count, its StockId and its titles. So it holds
// neither the file nor an index of it, and reads a pipe as well as a file. Each core checks
// pieces of the file with a checker of its own; the pieces' checkers are then joined in file
// order into one, which tells what needs all lines.
class Checker {
public:
    // `firstPiece`: whether the lines are the file's first ones; `blocks` keeps their titles.
    Checker(const Lists& lists, TextBlocks& blocks, bool firstPiece = true)
        : m_lists(lists)
        , m_firstPiece(firstPiece)
        , m_titles(blocks) {}

    TextBlocks& textBlocks() { return m_titles.blocks(); }

    // Takes over the lines of the piece that follows the ones checked so far.
    void absorb(Checker&& piece) {
        const std::size_t base = m_lines;
        m_emptyLine.insert(m_emptyLine.end(), piece.m_emptyLine.begin(), piece.m_emptyLine.end());
        m_separators.insert(m_separators.end(), piece.m_separators.begin(), piece.m_separators.end());
        m_stockIds.insert(m_stockIds.end(), piece.m_stockIds.begin(), piece.m_stockIds.end());
        for (auto& [r, text] : piece.m_stockIdTexts)
            m_stockIdTexts.emplace(base + r, std::move(text));
        m_titleHashes.insert(m_titleHashes.end(), piece.m_titleHashes.begin(), piece.m_titleHashes.end());
        m_titles.append(std::move(piece.m_titles));
        m_linesWithLetters += piece.m_linesWithLetters;
        for (auto& [r, sample] : piece.m_utf8Lines)
            m_utf8Lines.emplace_back(base + r, std::move(sample));
        for (Pending& pending : piece.m_findings) {
            pending.finding.line += base;
            m_findings.push_back(std::move(pending));
        }
        m_lines += piece.m_lines;
    }

    // The first bytes of the file (64 KiB, or all of a shorter file): false when they show a
    // file in UTF-16, told once, for every other finding in it would follow from that alone.
    bool start(std::string_view head) {
        if (const auto utf16 = utf16Name(head)) {
            add(0, FindingKind::Utf16Text, Phase::Encoding,
                "файл записан в " + *utf16 +
                    ", а не в Windows-1251: каждый знак занимает в нём два байта, и программа не прочтёт "
                    "ни одной записи как следует");
            return false;
        }
        if (const auto delimiter = tableHeaderDelimiter(head))
            add(0, FindingKind::SpreadsheetTable, Phase::Table,
                "это таблица, сохранённая как CSV (первая строка называет поля, столбцы разделены " +
                    std::string(*delimiter == '\t' ? "табуляцией" : std::string("«") + *delimiter + "»") +
                    "), а не каталог: поля записей в ней не на своих местах; каталог из таблицы делает "
                    "«tamvelor-cat import ТАБЛИЦА -o bdcd.txt»");
        if (head.starts_with(kUtf8Bom))
            add(0, FindingKind::ByteOrderMark, Phase::ByteOrderMark,
                "файл начинается с метки порядка байтов UTF-8 (EF BB BF): программа прочтёт её как три знака " +
                    cp1251ToUtf8("\xEF \xBB \xBF") + " в начале поля Field0 первой строки");
        return true;
    }

    // Room for the lines a file of this size holds in the usual case, taken before they come.
    void expectBytes(std::uint64_t bytes) {
        const auto lines = static_cast<std::size_t>(bytes / 512 + 1024);
        m_emptyLine.reserve(lines);
        m_separators.reserve(lines);
        m_stockIds.reserve(lines);
        m_titleHashes.reserve(lines);
        m_titles.reserve(2 * lines);
    }

    // One line, its LF left out.
    void line(std::string_view text) {
        const std::size_t r = m_lines++;
        const bool empty = text.empty() || text == "\r";
        m_emptyLine.push_back(empty);
        // One pass over the line finds its separators and the bytes every check below asks about.
        const LineScan scan = scanLine(text);
        m_separators.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(scan.separators, 255)));
        std::string_view fields[Creator + 1];
        splitFirstFields(text, scan, fields, Creator + 1);
        m_stockIds.push_back(stockIdValue(fields[StockId]));
        // Most StockIds are written as their value is; only the others are kept as written.
        if (fields[StockId].size() > 10 || fields[StockId] != std::to_string(m_stockIds.back()))
            m_stockIdTexts.emplace(r, cutForQuote(fields[StockId]));
        m_titleHashes.push_back(empty || (fields[RusName].empty() && fields[EngName].empty())
                                    ? kNoTitle
                                    : titleHash(fields[RusName], fields[EngName]));
        m_titles.add(cutForQuote(fields[RusName]));
        m_titles.add(cutForQuote(fields[EngName]));
        if (empty) {
            add(r, FindingKind::SeparatorCount, Phase::Line,
                "пустая строка: из неё получается запись со всеми пустыми полями, и в списке результатов "
                "появляется пустая строка");
            return;
        }
        const bool utf8 = checkEncoding(r, text, scan.highBytes, fields);
        checkLayout(r, text, scan, utf8);
        checkQuestionMarks(r, text, utf8);
        checkTitles(r, fields);
        checkStockIdText(r, fields[StockId]);
        checkContent(r, text, scan, fields);
        checkGenre(r, fields[Genre]);
        checkVendor(r, fields[Vendor]);
    }

    // The bytes after the last LF; `records` counts the lines when start() found UTF-16.
    CheckReport finish(std::size_t trailingBytes, bool trailingCr, std::optional<std::size_t> records = {}) {
        if (records)
            return {static_cast<std::uint32_t>(*records), takeFindings()};
        reportUtf8Lines();
        findSplitRecords();
        forgetFragmentTitles();
        // Sorting the keys of a million lines is most of the end: a second core takes the StockIds
        // and the title hashes of the top quarter (hashes spread evenly), this one the rest. Where
        // no thread can be had, all of it runs here.
        auto onSecondCore = std::async(std::launch::async | std::launch::deferred, [this] {
            return std::pair(groupsOf(m_stockIds, [](std::int32_t) { return true; }),
                             groupsOf(m_titleHashes, [](std::uint64_t hash) { return hash >> 62 == 3; }));
        });
        Groups titleGroups =
            groupsOf(m_titleHashes, [](std::uint64_t hash) { return hash != kNoTitle && hash >> 62 != 3; });
        auto [stockIdGroups, moreTitleGroups] = onSecondCore.get();
        std::move(moreTitleGroups.begin(), moreTitleGroups.end(), std::back_inserter(titleGroups));
        checkStockIdCollisions(stockIdGroups);
        checkDuplicateTitles(titleGroups);
        if (trailingBytes > 0) {
            std::string message = counted(trailingBytes, "байт", "байта", "байт") +
                                  " после последнего перевода строки (LF) не образуют записи и не читаются";
            if (m_lines == 0 && trailingCr)
                message += ": в файле нет ни одного LF — похоже, строки оканчиваются одним CR, и программа не "
                           "видит ни одной записи";
            else
                message += " (если это запись, допишите после неё перевод строки)";
            add(m_lines, FindingKind::TrailingBytes, Phase::Trailing, std::move(message));
        }
        return {static_cast<std::uint32_t>(m_lines), takeFindings()};
    }

private:
    struct Pending {
        Finding finding;
        Phase phase;
    };
    struct VendorAnswer {
        bool found = false;
        std::optional<std::size_t> foundWithoutBlank; // the first item that would
    };

    void add(std::size_t record, FindingKind kind, Phase phase, std::string message, int field = kNoField) {
        m_findings.push_back({{record + 1, kind, std::move(message), field}, phase});
    }

    std::string stockIdText(std::size_t r) const {
        const auto written = m_stockIdTexts.find(r);
        return written != m_stockIdTexts.end() ? written->second : std::to_string(m_stockIds[r]);
    }
    std::string_view rusName(std::size_t r) const { return m_titles[2 * r]; }
    std::string_view engName(std::size_t r) const { return m_titles[2 * r + 1]; }

    static constexpr std::uint64_t kNoTitle = 0; // a line's title hash when it has no title to compare

    static std::uint64_t titleHash(std::string_view rus, std::string_view eng) {
        const std::uint64_t a = std::hash<std::string_view>{}(rus);
        const std::uint64_t b = std::hash<std::string_view>{}(eng);
        // Never 0, which stands for no title.
        return (a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2))) | 1;
    }

    std::vector<Finding> takeFindings() {
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Pending& a, const Pending& b) {
            return a.finding.line != b.finding.line ? a.finding.line < b.finding.line : a.phase < b.phase;
        });
        std::vector<Finding> findings;
        findings.reserve(m_findings.size());
        for (Pending& pending : m_findings) {
            const std::size_t r = pending.finding.line - 1;
            // Told once for the whole record instead.
            if (r < m_fragment.size() && m_fragment[r] && followsFromASplit(pending.finding.kind))
                continue;
            findings.push_back(std::move(pending.finding));
        }
        return findings;
    }

    // A garbled text as the window would show it, cut short.
    static std::string sampleOf(std::string_view text, const std::string_view* fields) {
        std::string_view sample = fields[RusName];
        if (!hasHighByte(sample)) {
            std::vector<std::string_view> all;
            splitFields(text, all);
            const auto found = std::find_if(all.begin(), all.end(), hasHighByte);
            sample = found != all.end() ? *found : text;
        }
        return quotedText(sample, kSampleBytes);
    }

    // Whether the line is UTF-8; such lines are told at the end, once for a file saved whole in
    // UTF-8, line by line for lines pasted from elsewhere.
    bool checkEncoding(std::size_t r, std::string_view text, bool highBytes, const std::string_view* fields) {
        if (r == 0 && m_firstPiece && text.starts_with(kUtf8Bom)) {
            text.remove_prefix(kUtf8Bom.size());
            highBytes = hasHighByte(text);
        }
        if (!highBytes)
            return false;
        ++m_linesWithLetters;
        if (!isValidUtf8(text))
            return false;
        m_utf8Lines.push_back({r, sampleOf(text, fields)});
        return true;
    }

    void reportUtf8Lines() {
        if (m_utf8Lines.size() > 1 && m_utf8Lines.size() == m_linesWithLetters) {
            add(m_utf8Lines.front().first, FindingKind::Utf8Text, Phase::Encoding,
                "файл записан в UTF-8, а не в Windows-1251 (так записаны все " +
                    counted(m_utf8Lines.size(), "строка", "строки", "строк") +
                    " с буквами вне латиницы): русский текст покажется чужими знаками, например " +
                    m_utf8Lines.front().second);
            return;
        }
        for (const auto& [r, sample] : m_utf8Lines)
            add(r, FindingKind::Utf8Text, Phase::Encoding,
                "строка записана в UTF-8, а не в Windows-1251: её русский текст покажется чужими знаками, например " +
                    sample);
    }

    // Separators, CRs, NUL and 0x98: what moves, cuts or garbles the fields of one line.
    void checkLayout(std::size_t r, std::string_view text, const LineScan& scan, bool utf8) {
        const std::size_t separators = scan.separators;
        if (separators < kSeparatorsPerRecord) {
            const std::size_t shift = kSeparatorsPerRecord - separators;
            const std::string emptyFields =
                shift == 1 ? "поле Field0 пусто" : "поля Field0–" + fieldName(static_cast<int>(shift - 1)) + " пусты";
            add(r, FindingKind::SeparatorCount, Phase::Line,
                "в строке " + counted(separators, "разделитель", "разделителя", "разделителей") +
                    " «&&» вместо 12: каждая часть строки сдвинута на " + counted(shift, "поле", "поля", "полей") +
                    " дальше — первая часть читается как " + fieldName(static_cast<int>(shift)) + ", а " + emptyFields);
        } else if (separators > kSeparatorsPerRecord) {
            const std::size_t extra = separators - kSeparatorsPerRecord;
            add(r, FindingKind::SeparatorCount, Phase::Line,
                "в строке " + counted(separators, "разделитель", "разделителя", "разделителей") +
                    " «&&» вместо 12: лишние не делят строку, и последние " +
                    counted(extra + 1, "часть", "части", "частей") + " вместе с ними читаются как одно поле Field12");
        }

        const std::size_t nul = scan.firstNul;
        const std::size_t readEnd = std::min(nul, text.size());
        const bool hasCr = scan.firstCr < readEnd;
        const std::size_t byte98 =
            utf8 || !scan.highBytes ? std::string_view::npos : text.substr(0, readEnd).find('\x98');
        if (!hasCr && nul == std::string_view::npos && byte98 == std::string_view::npos)
            return;

        const SplitLine split(text);
        for (const SplitLine::CrBreak& cr : split.crBreaks())
            add(r, FindingKind::StrayCarriageReturn, Phase::Line,
                "символ CR (0x0D) на позиции " + std::to_string(cr.at + 1) + " разрывает поле " + fieldName(cr.broken) +
                    ": текст после него читается как " + fieldName(cr.broken + 1) +
                    ", и все следующие поля сдвигаются на одно дальше",
                cr.broken);
        if (nul != std::string_view::npos) {
            const int cut = split.fieldEndingAt(nul);
            const int lostFrom = cut >= 0 && static_cast<std::size_t>(cut) + 1 == split.fieldCount()
                                     ? cut
                                     : static_cast<int>(split.fieldCount());
            std::string message = "байт NUL (0x00) на позиции " + std::to_string(nul + 1) + " обрывает поле " +
                                  fieldName(lostFrom) + ": всё, что стоит в строке дальше, не читается";
            if (split.fieldCount() < static_cast<std::size_t>(kRequiredFields))
                message += "; у записи остаётся " + counted(split.fieldCount(), "поле", "поля", "полей") +
                           " из 12, недостающие читаются пустыми";
            add(r, FindingKind::NulByte, Phase::Line, std::move(message), lostFrom);
        }
        if (byte98 != std::string_view::npos)
            add(r, FindingKind::Byte98, Phase::Line,
                "байт 0x98 на позиции " + std::to_string(byte98 + 1) + " в поле " +
                    fieldName(split.fieldHolding(byte98)) + ": в Windows-1251 у этого байта нет символа",
                split.fieldHolding(byte98));
    }

    void checkTitles(std::size_t r, const std::string_view* fields) {
        if (fields[RusName].empty() && fields[EngName].empty())
            add(r, FindingKind::EmptyTitles, Phase::Line,
                "пусты и RusName, и EngName: в списке результатов диск будет пустой строкой", RusName);
    }

    void checkStockIdText(std::size_t r, std::string_view text) {
        if (parseStockId(text).has_value())
            return;
        add(r, FindingKind::StockIdNotNumber, Phase::Line,
            text.empty() ? std::string("StockId пуст: его значение 0")
                         : "StockId " + quotedText(text) + " не число: его значение 0",
            StockId);
    }

    // A plain number: digits, with at most one decimal comma or point between them.
    static bool isPlainNumber(std::string_view text) {
        std::size_t digits = 0, marks = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                ++digits;
            } else if ((c == ',' || c == '.') && i > 0 && i + 1 < text.size() && marks == 0) {
                ++marks;
            } else {
                return false;
            }
        }
        return digits > 0;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

    // Prices, disc counts and titles as the customer will see them. A line whose fields have
    // moved is told as such: its content findings would only repeat that.
    void checkContent(std::size_t r, std::string_view text, const LineScan& scan, const std::string_view* fields) {
        if (m_separators.back() != kSeparatorsPerRecord || scan.firstNul != LineScan::npos)
            return;
        const std::size_t cr = scan.firstCr;
        if (cr != std::string_view::npos && cr + 1 != text.size() && !SplitLine(text).crBreaks().empty())
            return;
        const auto number = [&](int index, FindingKind kind, const std::string& shown) {
            const std::string_view value = fields[index];
            if (isPlainNumber(value))
                return;
            add(r, kind, Phase::Line,
                (value.empty() ? "поле " + fieldLabel(index) + " пусто"
                               : "поле " + fieldLabel(index) + " " + quotedText(value) + " — не число") +
                    ": ожидаются цифры, с одной десятичной запятой или точкой или без неё; окно покажет " + shown,
                index);
        };
        number(NumCD, FindingKind::NumCdNotNumber, "«Дисков: " + terminalText(cutForQuote(fields[NumCD])) + "»");
        number(Price, FindingKind::PriceNotNumber, "«" + terminalText(cutForQuote(fields[Price])) + " руб.»");
        for (int index : {RusName, EngName}) {
            const std::string_view title = fields[index];
            if (title.empty())
                continue;
            const bool front = isBlank(title.front());
            const bool back = isBlank(title.back());
            if (!front && !back)
                continue;
            const bool whole = std::all_of(title.begin(), title.end(), isBlank);
            add(r, FindingKind::TitleBlanks, Phase::Line,
                "поле " + fieldLabel(index) + " " + quotedText(title) +
                    (whole           ? " состоит из одних пробелов"
                     : front && back ? " начинается и оканчивается пробелами"
                     : front         ? " начинается с пробела"
                                     : " оканчивается пробелом") +
                    ": на экране их не видно, но название с ними — другое, чем без них" +
                    (front && index == RusName ? ", и в списке оно встаёт раньше названий с буквы в начале" : ""),
                index);
        }
    }

    static bool isLetter(unsigned char c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0)
            return true;
        // The other letters of the code page: Ё ё, Є є, Ї ї, І і, Ґ ґ, Ў ў, Ј ј, Ѕ ѕ and the Serbian ones.
        switch (c) {
        case 0x80:
        case 0x81:
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8D:
        case 0x8E:
        case 0x8F:
        case 0x90:
        case 0x9A:
        case 0x9C:
        case 0x9D:
        case 0x9E:
        case 0x9F:
        case 0xA1:
        case 0xA2:
        case 0xA3:
        case 0xA5:
        case 0xA8:
        case 0xAA:
        case 0xAF:
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB8:
        case 0xBA:
        case 0xBC:
        case 0xBD:
        case 0xBE:
        case 0xBF:
            return true;
        default:
            return false;
        }
    }

    // A '?' where a conversion to Windows-1251 put one for a character the code page lacks:
    // inside a word ("Caf?s"), beside another ("??"), or alone between blanks ("? 250").
    // A question ends a word and is followed by a blank or nothing, so it is not told.
    void checkQuestionMarks(std::size_t r, std::string_view text, bool utf8) {
        std::size_t at = text.find('?');
        if (at == std::string_view::npos || utf8)
            return;
        const SplitLine split(text);
        std::map<int, std::pair<std::size_t, std::size_t>> byField; // field: count, first offset
        for (; at != std::string_view::npos; at = text.find('?', at + 1)) {
            const int field = split.fieldHolding(at);
            if (field < 0)
                continue; // cut off by a NUL
            const auto before = at > 0 ? static_cast<unsigned char>(text[at - 1]) : 0;
            const auto after = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
            const bool lossy = (isLetter(before) && isLetter(after)) || before == '?' || after == '?' ||
                               (before == ' ' && after == ' ');
            if (!lossy)
                continue;
            auto& entry = byField[field];
            if (entry.first++ == 0)
                entry.second = at;
        }
        for (const auto& [field, entry] : byField) {
            const auto [count, first] = entry;
            // Some text around the first one, from its own field.
            const std::string_view own = split.field(field);
            const std::size_t offset = first - static_cast<std::size_t>(own.data() - text.data());
            const std::size_t from = offset > 20 ? offset - 20 : 0;
            const std::string excerpt =
                (from > 0 ? "«…" : "«") + terminalText(own.substr(from, 40)) + (from + 40 < own.size() ? "…»" : "»");
            add(r, FindingKind::LossyQuestionMark, Phase::Line,
                "в поле " + fieldLabel(field) + " " + excerpt + " " +
                    (count == 1 ? std::string("знак «?» стоит")
                                : counted(count, "знак «?» стоит", "знака «?» стоят", "знаков «?» стоят")) +
                    " там, где, похоже, был знак, которого нет в Windows-1251 и который потерялся при перекодировке; "
                    "впишите его заново буквами кодовой страницы",
                field);
        }
    }

    // Lines share a few genres and publishers: each value is put to the lists once.
    static constexpr std::size_t kRemembered = 1 << 16;

    void checkGenre(std::size_t r, std::string_view genre) {
        if (!m_lists.genreRule)
            return;
        auto known = m_genreFound.find(genre);
        if (known == m_genreFound.end()) {
            if (m_genreFound.size() >= kRemembered)
                m_genreFound.clear();
            known = m_genreFound.emplace(std::string(genre), m_lists.genreRule->genre().passes({genre})).first;
        }
        if (known->second)
            return;
        add(r, FindingKind::GenreNotFound, Phase::Genre,
            (genre.empty() ? std::string("Genre пуст") : "Genre " + quotedText(genre)) +
                ": ни один пункт списка жанров не находит диск, он виден только при " +
                quotedText(m_lists.genres.front()),
            Genre);
    }

    void checkVendor(std::size_t r, std::string_view vendor) {
        auto known = m_vendorFound.find(vendor);
        if (known == m_vendorFound.end()) {
            if (m_vendorFound.size() >= kRemembered)
                m_vendorFound.clear();
            VendorAnswer answer;
            for (std::size_t k = 0; k < m_lists.publishers.size() && !answer.found; ++k) {
                answer.found = m_lists.publishers[k].rule->publisher().passes({vendor});
                if (!answer.foundWithoutBlank && m_lists.publishers[k].withoutBlank &&
                    m_lists.publishers[k].withoutBlank->publisher().passes({vendor}))
                    answer.foundWithoutBlank = k;
            }
            known = m_vendorFound.emplace(std::string(vendor), answer).first;
        }
        const VendorAnswer& answer = known->second;
        if (answer.found)
            return;
        std::string message = (vendor.empty() ? std::string("Vendor пуст") : "Vendor " + quotedText(vendor)) +
                              ": ни один пункт списка издателей не находит диск, он виден только при «Все издатели» "
                              "или «Выберите издателя»";
        if (answer.foundWithoutBlank)
            message += "; пункт " + quotedText(m_lists.publishers[*answer.foundWithoutBlank].text) +
                       " ищет это имя с пробелом после него";
        add(r, FindingKind::VendorNotFound, Phase::Vendor, std::move(message), Vendor);
    }

    // Lines that are one record split by line breaks inside its fields: from a line with fewer
    // than twelve separators, the lines after it whose separators make up the twelve when the
    // lines are joined (lines without any, such as an empty paragraph, in between). Each such
    // line, read on its own, would give a finding of every kind; the cause is told once.
    void findSplitRecords() {
        m_fragment.assign(m_lines, false);
        for (std::size_t first = 0; first < m_lines; ++first) {
            if (m_emptyLine[first] || m_separators[first] == 0 || m_separators[first] >= kSeparatorsPerRecord)
                continue;
            std::size_t joined = m_separators[first];
            std::size_t last = first + 1;
            for (; last < m_lines && joined < kSeparatorsPerRecord; ++last) {
                if (m_separators[last] >= kSeparatorsPerRecord)
                    break;
                joined += m_separators[last];
                if (joined == kSeparatorsPerRecord)
                    break;
            }
            if (last >= m_lines || joined != kSeparatorsPerRecord)
                continue;
            for (std::size_t r = first; r <= last; ++r)
                m_fragment[r] = true;
            reportSplitRecord(first, last);
            first = last;
        }
        // An empty paragraph of a split record is part of it, not an empty line of its own.
        std::erase_if(m_findings, [&](const Pending& pending) {
            const std::size_t r = pending.finding.line - 1;
            return r < m_lines && m_fragment[r] && m_emptyLine[r];
        });
    }

    void reportSplitRecord(std::size_t first, std::size_t last) {
        // Each line ends inside the field its separators reach.
        std::vector<int> fields;
        std::size_t joined = 0;
        for (std::size_t r = first; r < last; ++r) {
            joined += m_separators[r];
            if (fields.empty() || fields.back() != static_cast<int>(joined))
                fields.push_back(static_cast<int>(joined));
        }
        std::string where;
        for (std::size_t k = 0; k < fields.size(); ++k)
            where += (k == 0 ? "" : k + 1 == fields.size() ? " и " : ", ") + fieldLabel(fields[k]);
        const std::size_t lines = last - first + 1;
        add(first, FindingKind::SplitRecord, Phase::SplitRecord,
            std::string(lines - 1 == 1 ? "перевод строки (LF) внутри " : "переводы строки (LF) внутри ") +
                (fields.size() == 1 ? "поля " : "полей ") + where + " разбили одну запись на строки " +
                std::to_string(first + 1) + "–" + std::to_string(last + 1) + ": программа читает их как " +
                counted(lines, "запись", "записи", "записей") +
                " со сдвинутыми и пустыми полями; уберите переводы строки из поля, и запись станет одной строкой",
            fields.front());
    }

    using Groups = std::vector<std::vector<std::size_t>>;

    // Lines in groups of an equal key, each group's lines in file order. Only the keys `wanted`
    // takes are looked at, so that cores can share the keys out.
    template <typename Key, typename Wanted> static Groups groupsOf(const LargeVector<Key>& keys, Wanted wanted) {
        LargeVector<std::pair<Key, std::uint32_t>> sorted;
        sorted.reserve(keys.size());
        for (std::size_t r = 0; r < keys.size(); ++r)
            if (wanted(keys[r]))
                sorted.emplace_back(keys[r], static_cast<std::uint32_t>(r));
        std::sort(sorted.begin(), sorted.end());
        Groups groups;
        for (std::size_t i = 0; i < sorted.size();) {
            std::size_t j = i + 1;
            while (j < sorted.size() && sorted[j].first == sorted[i].first)
                ++j;
            if (j - i > 1) {
                std::vector<std::size_t> lines;
                for (std::size_t k = i; k < j; ++k)
                    lines.push_back(sorted[k].second);
                groups.push_back(std::move(lines));
            }
            i = j;
        }
        return groups;
    }

    // The lines of each group of equal StockId values.
    void checkStockIdCollisions(const Groups& groups) {
        // Every line counts among the others; an empty line is told once, as such, and a part of
        // a split record as that.
        for (const std::vector<std::size_t>& group : groups) {
            std::vector<std::size_t> lines;
            for (std::size_t r : group)
                lines.push_back(r + 1);
            const std::int32_t value = m_stockIds[group.front()];
            for (std::size_t r : group) {
                if (m_emptyLine[r] || m_fragment[r])
                    continue;
                add(r, FindingKind::StockIdCollision, Phase::Collision,
                    "StockId " + quotedText(stockIdText(r)) + " имеет значение " + std::to_string(value) +
                        ", как и в " + (lines.size() == 2 ? "строке " : "строках ") + otherLines(lines, r + 1) +
                        ": по этому значению диски этих строк не различить, хотя в окне каждая строка "
                        "по-прежнему показывает свой диск",
                    StockId);
            }
        }
    }

    // Two discs with one title look alike in the result list, and a customer cannot tell which
    // to order.
    // A part of a split record is told as that, not as a title of its own.
    void forgetFragmentTitles() {
        for (std::size_t r = 0; r < m_lines; ++r)
            if (m_fragment[r])
                m_titleHashes[r] = kNoTitle;
    }

    // The lines of each group of equal title hashes.
    void checkDuplicateTitles(const Groups& sameHashes) {
        for (const std::vector<std::size_t>& sameHash : sameHashes) {
            // Equal hashes of different titles are told apart here.
            std::map<std::pair<std::string_view, std::string_view>, std::vector<std::size_t>> byTitle;
            for (std::size_t r : sameHash)
                byTitle[{rusName(r), engName(r)}].push_back(r);
            for (const auto& [titles, group] : byTitle) {
                if (group.size() < 2)
                    continue;
                std::vector<std::size_t> lines;
                for (std::size_t r : group)
                    lines.push_back(r + 1);
                for (std::size_t r : group)
                    add(r, FindingKind::DuplicateTitle, Phase::DuplicateTitle,
                        "то же русское название " + quotedText(titles.first) + " и английское " +
                            quotedText(titles.second) + ", что в " + (lines.size() == 2 ? "строке " : "строках ") +
                            otherLines(lines, r + 1) + ": в списке результатов эти диски не отличить друг от друга",
                        RusName);
            }
        }
    }

    const Lists& m_lists;
    bool m_firstPiece;
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> m_genreFound;
    std::unordered_map<std::string, VendorAnswer, TextHash, std::equal_to<>> m_vendorFound;

    std::size_t m_lines = 0;
    std::vector<bool> m_emptyLine;
    LargeVector<std::uint8_t> m_separators; // up to 255
    LargeVector<std::int32_t> m_stockIds;
    std::unordered_map<std::size_t, std::string> m_stockIdTexts; // by line, where not the value's own digits
    LargeVector<std::uint64_t> m_titleHashes;                    // or kNoTitle
    TextStore m_titles; // RusName and EngName of each line, cut to a quote's length
    std::size_t m_linesWithLetters = 0;
    std::vector<std::pair<std::size_t, std::string>> m_utf8Lines; // with a sample of each
    std::vector<bool> m_fragment;                                 // a line of a split record
    std::vector<Pending> m_findings;
};

// A piece small enough to stay in the cache between the read and the look at its lines.
constexpr std::size_t kPiece = 1 << 20;

struct PieceBuffer {
    // Not cleared first: every byte is read into before it is looked at.
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kPiece);
    std::size_t capacity = kPiece;
    std::size_t filled = 0;
    std::size_t lines = 0; // the bytes up to and with its last LF
};

// Reads the whole input in pieces of whole lines and checks them on every core: each core takes
// the next piece from the input in turn, reads it into a buffer of its own and checks its lines
// with a checker of its own while the next core reads; the pieces' checkers are joined in file
// order at the end, which is handed what follows the last LF.
template <typename Read> CheckReport checkPieces(const Lists& lists, Checker& whole, Read&& read) {
    constexpr std::size_t kHead = 1 << 16;
    std::mutex reading;  // the input, what is carried between pieces, and the pieces' checkers
    std::string carried; // after the last LF of the piece before
    bool ended = false;
    std::vector<std::unique_ptr<Checker>> pieces;
    std::exception_ptr error;

    // Fills a buffer with the carried bytes and then the input, until it is full and holds an
    // LF, or the input ends; a line longer than the buffer doubles it.
    const auto fill = [&](PieceBuffer& buffer) {
        if (carried.size() > buffer.capacity) {
            buffer.bytes = std::make_unique_for_overwrite<char[]>(carried.size() * 2);
            buffer.capacity = carried.size() * 2;
        }
        std::memcpy(buffer.bytes.get(), carried.data(), carried.size());
        buffer.filled = carried.size();
        for (;;) {
            while (!ended && buffer.filled < buffer.capacity) {
                const std::size_t got = read(buffer.bytes.get() + buffer.filled, buffer.capacity - buffer.filled);
                buffer.filled += got;
                ended = got == 0;
            }
            const char* begin = buffer.bytes.get();
            const auto last =
                std::find(std::make_reverse_iterator(begin + buffer.filled), std::make_reverse_iterator(begin), '\n');
            buffer.lines = static_cast<std::size_t>(last.base() - begin);
            if (buffer.lines > 0 || ended)
                break;
            auto larger = std::make_unique_for_overwrite<char[]>(buffer.capacity * 2);
            std::memcpy(larger.get(), buffer.bytes.get(), buffer.filled);
            buffer.bytes = std::move(larger);
            buffer.capacity *= 2;
        }
        carried.assign(buffer.bytes.get() + buffer.lines, buffer.filled - buffer.lines);
    };
    const auto check = [&](const PieceBuffer& buffer, bool first) {
        auto checker = std::make_unique<Checker>(lists, whole.textBlocks(), first);
        checker->expectBytes(buffer.lines);
        const char* at = buffer.bytes.get();
        const char* const end = at + buffer.lines;
        while (at < end) {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            checker->line(std::string_view(at, static_cast<std::size_t>(lf - at)));
            at = lf + 1;
        }
        return checker;
    };
    // Joins to `whole` the checked pieces that follow the ones joined so far, as soon as they are
    // there, on whichever core is free to: each piece's tables are given back while the others
    // are checked, and the heap hands them out again instead of fresh pages.
    std::mutex absorbing; // held by the core that joins
    std::size_t absorbed = 0;
    const auto absorbReady = [&] {
        const std::unique_lock turn(absorbing, std::try_to_lock);
        if (!turn.owns_lock())
            return; // another core is at it
        for (;;) {
            std::unique_ptr<Checker> next;
            {
                const std::lock_guard lock(reading);
                if (absorbed == pieces.size() || !pieces[absorbed])
                    return;
                next = std::move(pieces[absorbed++]);
            }
            whole.absorb(std::move(*next));
        }
    };
    // One core's part: its next piece, until the input ends or another core fails.
    const auto work = [&](PieceBuffer& buffer, std::optional<std::size_t> headPiece) {
        try {
            for (;;) {
                std::size_t piece = 0;
                if (headPiece) {
                    piece = *headPiece;
                    headPiece.reset();
                } else {
                    const std::lock_guard lock(reading);
                    if (ended || error)
                        return;
                    fill(buffer);
                    piece = pieces.size();
                    pieces.emplace_back();
                }
                auto checker = check(buffer, piece == 0);
                {
                    const std::lock_guard lock(reading);
                    pieces[piece] = std::move(checker);
                }
                absorbReady();
            }
        } catch (...) {
            const std::lock_guard lock(reading);
            if (!error)
                error = std::current_exception();
        }
    };

    PieceBuffer head;
    fill(head);
    if (!whole.start(std::string_view(head.bytes.get(), std::min(head.filled, kHead)))) {
        auto lines = static_cast<std::size_t>(std::count(head.bytes.get(), head.bytes.get() + head.filled, '\n'));
        while (!ended) {
            const std::size_t got = read(head.bytes.get(), head.capacity);
            lines += static_cast<std::size_t>(std::count(head.bytes.get(), head.bytes.get() + got, '\n'));
            ended = got == 0;
        }
        return whole.finish(0, false, lines);
    }
    pieces.emplace_back();
    const std::size_t cores = ended ? 1 : std::clamp<std::size_t>(coreCount(), 1, 8);
    std::vector<PieceBuffer> buffers(cores - 1);
    std::vector<std::thread> helpers;
    for (PieceBuffer& buffer : buffers)
        helpers.emplace_back(work, std::ref(buffer), std::nullopt);
    work(head, 0);
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
    absorbReady();
    return whole.finish(carried.size(), carried.find('\r') != std::string::npos);
}

} // namespace

CheckReport checkCatalogue(const Catalogue& catalogue, const ItemList& genres, const ItemList& publishers) {
    const Lists lists(genres, publishers);
    TextBlocks blocks;
    Checker checker(lists, blocks);
    std::string_view bytes = catalogue.bytes();
    checker.expectBytes(bytes.size());
    return checkPieces(lists, checker, [&](char* to, std::size_t capacity) {
        const std::size_t size = std::min(capacity, bytes.size());
        std::memcpy(to, bytes.data(), size);
        bytes.remove_prefix(size);
        return size;
    });
}

CheckReport checkInput(InputReader& input, const ItemList& genres, const ItemList& publishers) {
    const Lists lists(genres, publishers);
    TextBlocks blocks;
    Checker checker(lists, blocks);
    if (const auto size = input.sizeAtOpen())
        checker.expectBytes(*size);
    return checkPieces(lists, checker, [&](char* to, std::size_t capacity) { return input.read(to, capacity); });
}

} // namespace tamvelor::cat
