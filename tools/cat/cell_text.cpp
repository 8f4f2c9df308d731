#include "tools/cat/cell_text.h"

#include "catalogue/cp1251.h"
#include "tools/cat/decomposition.h"
#include "tools/cat/text_blocks.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tamvelor::cat {
namespace {

// The code page's upper half by code point; the table's end lies past its highest (U+2122).
constexpr char32_t kTableEnd = 0x2200;

const std::array<unsigned char, kTableEnd>& encodeTable() {
    static const auto table = [] {
        std::array<unsigned char, kTableEnd> built{};
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            // 0x98 has no character; the program shows it as U+0098, so that code point
            // comes back as the byte and an exported catalogue imports unchanged.
            const char32_t cp = decodeCp1251(static_cast<unsigned char>(byte));
            if (cp < kTableEnd)
                built[cp] = static_cast<unsigned char>(byte);
        }
        return built;
    }();
    return table;
}

// 0 where the code page has no byte (U+0000 is handled before).
unsigned char cp1251ByteOf(char32_t cp) {
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    return cp < kTableEnd ? encodeTable()[cp] : 0;
}

// One code point from UTF-8; a malformed byte reads as U+FFFD and is stepped over alone.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF));
    if (overlong || (cp >= 0xD800 && cp < 0xE000)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

// The closest Windows-1251 text: the decomposition, the fraction slash as '/', and '?' for
// whatever is left.
std::string closestForm(char32_t cp) {
    std::string out;
    bool anyKnown = false;
    for (const char32_t part : decomposed(cp)) {
        if (part == 0x2044 || part == 0x2215) {
            out += '/';
            anyKnown = true;
        } else if (const unsigned char byte = cp1251ByteOf(part); byte != 0 && part != 0) {
            out += static_cast<char>(byte);
            anyKnown = true;
        } else {
            out += '?';
        }
    }
    return anyKnown ? out : "?";
}

template <typename T> void addOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(std::move(value));
}

std::string quoted(char32_t cp) {
    std::string utf8;
    appendUtf8(utf8, cp);
    // An invisible or control character is named by its code point alone.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFD)
        return codePointName(cp);
    return "«" + utf8 + "» (" + codePointName(cp) + ")";
}

} // namespace

std::string codePointName(char32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

void cellToField(std::string_view cell, CellText encoding, bool lastField, bool replace, CellMends& mends,
                 std::string& field) {
    field.resize(cell.size()); // never longer than the cell, but for replacements
    char* out = field.data();
    const auto* in = reinterpret_cast<const unsigned char*>(cell.data());
    const std::size_t size = cell.size();
    const auto& table = encodeTable();
    std::size_t pos = 0;
    std::size_t byBytesUntil = 0; // where the blocks stopped, the next block goes byte by byte
    while (pos < size) {
        if (pos >= byBytesUntil) {
            std::size_t written = 0;
            const std::size_t taken = encoding == CellText::Cp1251
                                          ? (written = copyWithoutBreaks(cell.data() + pos, size - pos, out))
                                          : cyrillicUtf8ToCp1251(cell.data() + pos, size - pos, out, written);
            pos += taken;
            out += written;
            byBytesUntil = pos + 16;
            if (pos == size)
                break;
        }
        const unsigned char byte = in[pos];
        // Line breaks, NUL and ampersands are the same byte in both encodings.
        if (byte == '\r' || byte == '\n') {
            ++pos;
            if (byte == '\r' && pos < size && in[pos] == '\n')
                ++pos;
            *out++ = ' ';
            mends.lineBreak = true;
            continue;
        }
        if (byte == '\0') {
            ++pos;
            mends.nul = true;
            continue;
        }
        if (byte < 0x80 || encoding == CellText::Cp1251) {
            *out++ = static_cast<char>(byte);
            ++pos;
            continue;
        }
        // Cyrillic takes two bytes in UTF-8: the common case, decoded here.
        if (byte >= 0xC2 && byte < 0xE0 && pos + 1 < size && (in[pos + 1] & 0xC0) == 0x80) {
            const char32_t cp = (static_cast<char32_t>(byte & 0x1F) << 6) | (in[pos + 1] & 0x3F);
            if (const unsigned char known = table[cp]; known != 0) {
                *out++ = static_cast<char>(known);
                pos += 2;
                continue;
            }
        }
        const char32_t cp = nextCodePoint(cell, pos);
        if (const unsigned char known = cp1251ByteOf(cp); known != 0) {
            *out++ = static_cast<char>(known);
        } else if (replace) {
            std::string form = closestForm(cp);
            const std::size_t at = static_cast<std::size_t>(out - field.data());
            // A replacement may be longer than the character's bytes ("ﬃ" is three).
            field.resize(field.size() + form.size());
            out = field.data() + at;
            out = std::copy(form.begin(), form.end(), out);
            addOnce(mends.replaced, std::pair<char32_t, std::string>(cp, std::move(form)));
        } else {
            addOnce(mends.lacking, cp);
        }
    }
    field.resize(static_cast<std::size_t>(out - field.data()));
    // The catalogue splits at every "&&": a run of ampersands keeps one.
    if (field.find("&&") != std::string::npos) {
        auto end = std::unique(field.begin(), field.end(), [](char a, char b) { return a == '&' && b == '&'; });
        field.erase(end, field.end());
        mends.separator = true;
    }
    // "x&" followed by the separator reads "x" and "&...": the field would lose its ampersand
    // and the next one gain it.
    if (!lastField && !field.empty() && field.back() == '&') {
        field.pop_back();
        mends.trailingAmp = true;
    }
}

std::vector<std::string> mendMessages(const CellMends& mends) {
    std::vector<std::string> messages;
    if (!mends.lacking.empty()) {
        std::string text = "нет в Windows-1251: ";
        for (std::size_t i = 0; i < mends.lacking.size(); ++i)
            text += (i ? ", " : "") + quoted(mends.lacking[i]);
        messages.push_back(text);
    }
    if (!mends.replaced.empty()) {
        std::string text = "нет в Windows-1251, заменено: ";
        for (std::size_t i = 0; i < mends.replaced.size(); ++i)
            text += (i ? ", " : "") + quoted(mends.replaced[i].first) + " → «" +
                    cp1251ToUtf8(mends.replaced[i].second) + "»";
        messages.push_back(text);
    }
    if (mends.lineBreak)
        messages.push_back("перевод строки внутри ячейки заменён пробелом: в каталоге он разорвал бы запись");
    if (mends.separator)
        messages.push_back("«&&» внутри ячейки заменено на «&»: в каталоге «&&» разделяет поля");
    if (mends.trailingAmp)
        messages.push_back("«&» в конце ячейки убран: вместе с разделителем «&&» после поля он сдвинул бы поля");
    if (mends.nul)
        messages.push_back("символ NUL убран: в каталоге он обрывает запись");
    return messages;
}

} // namespace tamvelor::cat
