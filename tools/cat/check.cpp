#include "tools/cat/check.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/stock_id.h"
#include "search/disc_filter.h"
#include "tools/cat/terminal_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>

namespace tamvelor::cat {

std::string fieldName(int index) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "Field0", "StockId", "RusName", "EngName", "Genre",   "ShortDesc", "LongDesc",
        "SysReq", "NumCD",   "Price",   "Vendor",  "Creator", "Field12",
    };
    if (index >= 0 && static_cast<std::size_t>(index) < kNames.size())
        return std::string(kNames[index]);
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

std::string quoted(std::string_view cp1251) {
    return quotedText(cp1251);
}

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

class Checker {
public:
    Checker(const Catalogue& catalogue, const ItemList& genres, const ItemList& publishers)
        : m_bytes(catalogue.bytes())
        , m_genres(genres)
        , m_publishers(publishers)
        , m_catalogue(catalogue) {
        m_trailing = m_bytes.substr(static_cast<std::size_t>(m_catalogue.consumedBytes()));
        m_emptyLine.resize(lineCount());
        for (std::uint32_t r = 0; r < lineCount(); ++r)
            m_emptyLine[r] = m_catalogue.line(r).empty() || m_catalogue.line(r) == "\r";
        m_utf8Line.assign(lineCount(), false);
        findSplitRecords();
    }

    CheckReport run() {
        // Every other finding in such a file would follow from its encoding alone.
        if (const auto utf16 = utf16Name(m_bytes)) {
            add(0, FindingKind::Utf16Text,
                "файл записан в " + *utf16 +
                    ", а не в Windows-1251: каждый знак занимает в нём два байта, и программа не прочтёт "
                    "ни одной записи как следует");
            return {m_catalogue.recordCount(), std::move(m_findings)};
        }
        checkEncoding();
        for (std::uint32_t r = 0; r < lineCount(); ++r) {
            if (m_emptyLine[r] && m_fragment[r])
                continue; // an empty paragraph of a split record
            if (m_emptyLine[r]) {
                add(r, FindingKind::SeparatorCount,
                    "пустая строка: из неё получается запись со всеми пустыми полями, и в списке результатов "
                    "появляется пустая строка");
                continue;
            }
            if (m_splitEnd[r] > r)
                reportSplitRecord(r);
            checkLayout(r);
            checkQuestionMarks(r);
            if (m_fragment[r])
                continue;
            checkTitles(r);
            checkStockIdText(r);
            checkContent(r);
        }
        checkStockIdCollisions();
        checkDuplicateTitles();
        checkGenres();
        checkVendors();
        checkTrailingBytes();
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return {m_catalogue.recordCount(), std::move(m_findings)};
    }

private:
    // Every LF ends a line and a record, so lines and records are numbered alike.
    std::uint32_t lineCount() const { return m_catalogue.recordCount(); }

    void add(std::size_t record, FindingKind kind, std::string message, int field = kNoField) {
        m_findings.push_back({record + 1, kind, std::move(message), field});
    }

    // Lines that are one record split by line breaks inside its fields: from a line with fewer
    // than twelve separators, the lines after it whose separators make up the twelve when the
    // lines are joined (lines without any, such as an empty paragraph, in between). Each such
    // line, read on its own, would give a finding of every kind; the cause is told once.
    void findSplitRecords() {
        m_separators.resize(lineCount());
        m_fragment.assign(lineCount(), false);
        m_splitEnd.assign(lineCount(), 0);
        for (std::uint32_t r = 0; r < lineCount(); ++r)
            m_separators[r] = m_emptyLine[r] ? 0 : countSeparators(m_catalogue.line(r));
        for (std::uint32_t first = 0; first < lineCount(); ++first) {
            if (m_emptyLine[first] || m_separators[first] == 0 || m_separators[first] >= kSeparatorsPerRecord)
                continue;
            std::size_t joined = m_separators[first];
            std::uint32_t last = first + 1;
            for (; last < lineCount() && joined < kSeparatorsPerRecord; ++last) {
                if (m_separators[last] >= kSeparatorsPerRecord)
                    break;
                joined += m_separators[last];
                if (joined == kSeparatorsPerRecord)
                    break;
            }
            if (last >= lineCount() || joined != kSeparatorsPerRecord)
                continue;
            m_splitEnd[first] = last;
            for (std::uint32_t r = first; r <= last; ++r)
                m_fragment[r] = true;
            first = last;
        }
    }

    void reportSplitRecord(std::uint32_t first) {
        const std::uint32_t last = m_splitEnd[first];
        // Each line ends inside the field its separators reach.
        std::vector<int> fields;
        std::size_t joined = 0;
        for (std::uint32_t r = first; r < last; ++r) {
            joined += m_separators[r];
            if (fields.empty() || fields.back() != static_cast<int>(joined))
                fields.push_back(static_cast<int>(joined));
        }
        std::string where;
        for (std::size_t k = 0; k < fields.size(); ++k)
            where += (k == 0 ? "" : k + 1 == fields.size() ? " и " : ", ") + fieldLabel(fields[k]);
        const std::size_t lines = last - first + 1;
        add(first, FindingKind::SplitRecord,
            std::string(lines - 1 == 1 ? "перевод строки (LF) внутри " : "переводы строки (LF) внутри ") +
                (fields.size() == 1 ? "поля " : "полей ") + where + " разбили одну запись на строки " +
                std::to_string(first + 1) + "–" + std::to_string(last + 1) + ": программа читает их как " +
                counted(lines, "запись", "записи", "записей") +
                " со сдвинутыми и пустыми полями; уберите переводы строки из поля, и запись станет одной строкой",
            fields.front());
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
    void checkContent(std::uint32_t r) {
        const std::string_view text = m_catalogue.line(r);
        if (m_separators[r] != kSeparatorsPerRecord || text.find('\0') != std::string_view::npos)
            return;
        const std::size_t cr = text.find('\r');
        if (cr != std::string_view::npos && cr + 1 != text.size() && !SplitLine(text).crBreaks().empty())
            return;
        const auto number = [&](int index, FindingKind kind, std::string_view shown) {
            const std::string_view value = m_catalogue.field(r, index);
            if (isPlainNumber(value))
                return;
            add(r, kind,
                (value.empty() ? "поле " + fieldLabel(index) + " пусто"
                               : "поле " + fieldLabel(index) + " " + quoted(value) + " — не число") +
                    ": ожидаются цифры, с одной десятичной запятой или точкой или без неё; окно покажет " +
                    std::string(shown),
                index);
        };
        const std::string_view numCd = m_catalogue.field(r, NumCD);
        const std::string_view price = m_catalogue.field(r, Price);
        number(NumCD, FindingKind::NumCdNotNumber, "«Дисков: " + terminalText(numCd) + "»");
        number(Price, FindingKind::PriceNotNumber, "«" + terminalText(price) + " руб.»");
        for (int index : {RusName, EngName}) {
            const std::string_view title = m_catalogue.field(r, index);
            if (title.empty())
                continue;
            const bool front = isBlank(title.front());
            const bool back = isBlank(title.back());
            if (!front && !back)
                continue;
            const bool whole = std::all_of(title.begin(), title.end(), isBlank);
            add(r, FindingKind::TitleBlanks,
                "поле " + fieldLabel(index) + " " + quoted(title) +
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
    void checkQuestionMarks(std::uint32_t r) {
        const std::string_view text = m_catalogue.line(r);
        std::size_t at = text.find('?');
        if (at == std::string_view::npos || m_utf8Line[r])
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
            add(r, FindingKind::LossyQuestionMark,
                "в поле " + fieldLabel(field) + " " + excerpt + " " +
                    (count == 1 ? std::string("знак «?» стоит")
                                : counted(count, "знак «?» стоит", "знака «?» стоят", "знаков «?» стоят")) +
                    " там, где, похоже, был знак, которого нет в Windows-1251 и который потерялся при перекодировке; "
                    "впишите его заново буквами кодовой страницы",
                field);
        }
    }

    // Two discs with one title look alike in the result list, and a customer cannot tell which
    // to order.
    void checkDuplicateTitles() {
        std::unordered_map<std::string_view, std::vector<std::uint32_t>> byTitle;
        std::vector<std::string_view> order;
        std::vector<std::string> keys(lineCount());
        for (std::uint32_t r = 0; r < lineCount(); ++r) {
            if (m_emptyLine[r] || m_fragment[r])
                continue;
            const std::string_view rus = m_catalogue.field(r, RusName);
            const std::string_view eng = m_catalogue.field(r, EngName);
            if (rus.empty() && eng.empty())
                continue;
            keys[r].reserve(rus.size() + eng.size() + 1);
            keys[r].append(rus).append(1, '\0').append(eng);
            auto& group = byTitle[keys[r]];
            if (group.empty())
                order.push_back(keys[r]);
            group.push_back(r);
        }
        for (std::string_view key : order) {
            const auto& group = byTitle[key];
            if (group.size() < 2)
                continue;
            std::vector<std::size_t> lines;
            for (std::uint32_t r : group)
                lines.push_back(r + std::size_t{1});
            for (std::uint32_t r : group) {
                const std::string_view rus = m_catalogue.field(r, RusName);
                const std::string_view eng = m_catalogue.field(r, EngName);
                add(r, FindingKind::DuplicateTitle,
                    "то же русское название " + quoted(rus) + " и английское " + quoted(eng) + ", что в " +
                        (lines.size() == 2 ? "строке " : "строках ") + otherLines(lines, r + 1) +
                        ": в списке результатов эти диски не отличить друг от друга",
                    RusName);
            }
        }
    }

    // A garbled text as the window would show it, cut short.
    std::string sampleOf(std::uint32_t record) const {
        std::string_view sample = m_catalogue.field(record, RusName);
        if (!hasHighByte(sample)) {
            const FieldList fields = m_catalogue.fields(record);
            const auto found = std::find_if(fields.begin(), fields.end(), hasHighByte);
            sample = found != fields.end() ? *found : m_catalogue.line(record);
        }
        return quotedText(sample, kSampleBytes);
    }

    void checkEncoding() {
        if (m_bytes.starts_with(kUtf8Bom))
            add(0, FindingKind::ByteOrderMark,
                "файл начинается с метки порядка байтов UTF-8 (EF BB BF): программа прочтёт её как три знака " +
                    cp1251ToUtf8("\xEF \xBB \xBF") + " в начале поля Field0 первой строки");

        std::vector<std::uint32_t> utf8Lines;
        std::size_t linesWithLetters = 0;
        for (std::uint32_t r = 0; r < lineCount(); ++r) {
            std::string_view text = m_catalogue.line(r);
            if (r == 0 && text.starts_with(kUtf8Bom))
                text.remove_prefix(kUtf8Bom.size());
            if (!hasHighByte(text))
                continue;
            ++linesWithLetters;
            if (isValidUtf8(text)) {
                utf8Lines.push_back(r);
                m_utf8Line[r] = true;
            }
        }
        // A file saved whole in UTF-8 is one mistake, told once; single lines pasted from
        // elsewhere are told one by one.
        if (utf8Lines.size() > 1 && utf8Lines.size() == linesWithLetters) {
            add(utf8Lines.front(), FindingKind::Utf8Text,
                "файл записан в UTF-8, а не в Windows-1251 (так записаны все " +
                    counted(utf8Lines.size(), "строка", "строки", "строк") +
                    " с буквами вне латиницы): русский текст покажется чужими знаками, например " +
                    sampleOf(utf8Lines.front()));
            return;
        }
        for (std::uint32_t r : utf8Lines)
            add(r, FindingKind::Utf8Text,
                "строка записана в UTF-8, а не в Windows-1251: её русский текст покажется чужими знаками, например " +
                    sampleOf(r));
    }

    // Separators, CRs, NUL and 0x98: what moves, cuts or garbles the fields of one line.
    void checkLayout(std::uint32_t r) {
        const std::string_view text = m_catalogue.line(r);
        const std::size_t separators = m_separators[r];
        if (m_fragment[r]) {
            // Told once for the whole record.
        } else if (separators < kSeparatorsPerRecord) {
            const std::size_t shift = kSeparatorsPerRecord - separators;
            const std::string emptyFields =
                shift == 1 ? "поле Field0 пусто" : "поля Field0–" + fieldName(static_cast<int>(shift - 1)) + " пусты";
            add(r, FindingKind::SeparatorCount,
                "в строке " + counted(separators, "разделитель", "разделителя", "разделителей") +
                    " «&&» вместо 12: каждая часть строки сдвинута на " + counted(shift, "поле", "поля", "полей") +
                    " дальше — первая часть читается как " + fieldName(static_cast<int>(shift)) + ", а " + emptyFields);
        } else if (separators > kSeparatorsPerRecord) {
            const std::size_t extra = separators - kSeparatorsPerRecord;
            add(r, FindingKind::SeparatorCount,
                "в строке " + counted(separators, "разделитель", "разделителя", "разделителей") +
                    " «&&» вместо 12: лишние не делят строку, и последние " +
                    counted(extra + 1, "часть", "части", "частей") + " вместе с ними читаются как одно поле Field12");
        }

        const std::size_t nul = text.find('\0');
        const std::size_t readEnd = std::min(nul, text.size());
        const bool hasCr = text.substr(0, readEnd).find('\r') != std::string_view::npos;
        const std::size_t byte98 = m_utf8Line[r] ? std::string_view::npos : text.substr(0, readEnd).find('\x98');
        if (!hasCr && nul == std::string_view::npos && byte98 == std::string_view::npos)
            return;

        const SplitLine split(text);
        for (const SplitLine::CrBreak& cr : split.crBreaks())
            add(r, FindingKind::StrayCarriageReturn,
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
            add(r, FindingKind::NulByte, std::move(message), lostFrom);
        }
        if (byte98 != std::string_view::npos)
            add(r, FindingKind::Byte98,
                "байт 0x98 на позиции " + std::to_string(byte98 + 1) + " в поле " +
                    fieldName(split.fieldHolding(byte98)) + ": в Windows-1251 у этого байта нет символа",
                split.fieldHolding(byte98));
    }

    void checkTitles(std::uint32_t r) {
        if (m_catalogue.field(r, RusName).empty() && m_catalogue.field(r, EngName).empty())
            add(r, FindingKind::EmptyTitles,
                "пусты и RusName, и EngName: в списке результатов диск будет пустой строкой", RusName);
    }

    void checkStockIdText(std::uint32_t r) {
        const std::string_view text = m_catalogue.field(r, StockId);
        if (parseStockId(text).has_value())
            return;
        add(r, FindingKind::StockIdNotNumber,
            text.empty() ? std::string("StockId пуст: его значение 0")
                         : "StockId " + quoted(text) + " не число: его значение 0",
            StockId);
    }

    void checkStockIdCollisions() {
        IdIndex index;
        index.build(m_catalogue);
        std::unordered_map<std::int32_t, std::vector<std::uint32_t>> groups;
        std::vector<std::int32_t> values; // first-seen order, so the report does not depend on hashing
        for (std::uint32_t p = 0; p < m_catalogue.recordCount(); ++p) {
            auto& group = groups[index.idAt(p)];
            if (group.empty())
                values.push_back(index.idAt(p));
            group.push_back(p);
        }
        for (std::int32_t value : values) {
            const auto& group = groups[value];
            if (group.size() < 2)
                continue;
            std::vector<std::size_t> lines;
            for (std::uint32_t p : group)
                lines.push_back(m_catalogue.recordAt(p) + std::size_t{1});
            std::sort(lines.begin(), lines.end());
            for (std::size_t line : lines) {
                const std::size_t r = line - 1;
                // An empty line is told once, as such, and a part of a split record as that; both
                // still count among the others.
                if (m_emptyLine[r] || m_fragment[r])
                    continue;
                add(r, FindingKind::StockIdCollision,
                    "StockId " + quoted(m_catalogue.field(static_cast<std::uint32_t>(r), StockId)) +
                        " имеет значение " + std::to_string(value) + ", как и в " +
                        (lines.size() == 2 ? "строке " : "строках ") + otherLines(lines, line) +
                        ": по этому значению диски этих строк не различить, хотя в окне каждая строка "
                        "по-прежнему показывает свой диск",
                    StockId);
            }
        }
    }

    // Every publisher and no search text: only the genre items ticked narrow the run.
    static FilterQuery everyPublisherQuery(std::vector<bool> genreTicked) {
        FilterQuery query;
        query.publisher = std::string(allPublishersText());
        query.text = std::string();
        query.genreTicked = std::move(genreTicked);
        return query;
    }

    // Which records a filter run finds, by record number.
    void markFound(const FilterQuery& query, const std::vector<std::string>& keys, std::vector<bool>& found) const {
        for (std::uint32_t p : m_filter.matches(query, keys))
            found[m_catalogue.recordAt(p)] = true;
    }

    void checkGenres() {
        if (m_genres.empty())
            return;
        // A record passes a run with several items ticked when any of them finds it, so one run
        // with every item ticked finds what the items ticked one by one would; item 0 would
        // switch the criterion off.
        std::vector<bool> ticked(m_genres.size(), true);
        ticked[0] = false;
        std::vector<bool> found(m_catalogue.recordCount(), false);
        markFound(everyPublisherQuery(std::move(ticked)), makeGenreKeys(m_genres), found);
        for (std::uint32_t r = 0; r < lineCount(); ++r) {
            if (found[r] || m_emptyLine[r] || m_fragment[r])
                continue;
            const std::string_view genre = m_catalogue.field(r, Genre);
            add(r, FindingKind::GenreNotFound,
                (genre.empty() ? std::string("Genre пуст") : "Genre " + quoted(genre)) +
                    ": ни один пункт списка жанров не находит диск, он виден только при " + quoted(m_genres.front()),
                Genre);
        }
    }

    void checkVendors() {
        // The genre criterion is switched off by a ticked all-genres item, whatever the list.
        const ItemList allGenres{std::string()};
        const std::vector<std::string> keys = makeGenreKeys(allGenres);
        auto publisherQuery = [](std::string publisher) {
            FilterQuery query = everyPublisherQuery({true});
            query.publisher = std::move(publisher);
            return query;
        };

        std::vector<bool> found(m_catalogue.recordCount(), false);
        // A record the item would find without its trailing blanks: the usual slip is a Vendor
        // that ends with the name, while the item asks for a blank after it.
        std::vector<std::optional<std::size_t>> foundWithoutBlank(m_catalogue.recordCount());
        for (std::size_t k = 0; k < m_publishers.size(); ++k) {
            const std::string& item = m_publishers[k];
            if (item == allPublishersText() || item == choosePublisherText())
                continue; // these mean "no publisher criterion" and find every disc
            markFound(publisherQuery(item), keys, found);
            const std::size_t kept = item.find_last_not_of(' ');
            if (kept == std::string::npos || kept + 1 == item.size())
                continue;
            for (std::uint32_t p : m_filter.matches(publisherQuery(item.substr(0, kept + 1)), keys)) {
                std::optional<std::size_t>& first = foundWithoutBlank[m_catalogue.recordAt(p)];
                if (!first)
                    first = k;
            }
        }
        for (std::uint32_t r = 0; r < lineCount(); ++r) {
            if (found[r] || m_emptyLine[r] || m_fragment[r])
                continue;
            const std::string_view vendor = m_catalogue.field(r, Vendor);
            std::string message =
                (vendor.empty() ? std::string("Vendor пуст") : "Vendor " + quoted(vendor)) +
                ": ни один пункт списка издателей не находит диск, он виден только при «Все издатели» или "
                "«Выберите издателя»";
            if (foundWithoutBlank[r])
                message +=
                    "; пункт " + quoted(m_publishers[*foundWithoutBlank[r]]) + " ищет это имя с пробелом после него";
            add(r, FindingKind::VendorNotFound, std::move(message), Vendor);
        }
    }

    void checkTrailingBytes() {
        if (m_trailing.empty())
            return;
        std::string message = counted(m_trailing.size(), "байт", "байта", "байт") +
                              " после последнего перевода строки (LF) не образуют записи и не читаются";
        if (lineCount() == 0 && m_trailing.find('\r') != std::string_view::npos)
            message += ": в файле нет ни одного LF — похоже, строки оканчиваются одним CR, и программа не видит "
                       "ни одной записи";
        else
            message += " (если это запись, допишите после неё перевод строки)";
        add(lineCount(), FindingKind::TrailingBytes, std::move(message));
    }

    std::string_view m_bytes;
    const ItemList& m_genres;
    const ItemList& m_publishers;
    const Catalogue& m_catalogue;
    DiscFilter m_filter{m_catalogue};
    std::string_view m_trailing;
    std::vector<bool> m_emptyLine;
    std::vector<bool> m_utf8Line;
    std::vector<std::size_t> m_separators; // by line; 0 for an empty one
    std::vector<bool> m_fragment;          // a line of a split record
    std::vector<std::uint32_t> m_splitEnd; // of a split record's first line: its last line
    std::vector<Finding> m_findings;
};

} // namespace

CheckReport checkCatalogue(const Catalogue& catalogue, const ItemList& genres, const ItemList& publishers) {
    return Checker(catalogue, genres, publishers).run();
}

} // namespace tamvelor::cat
