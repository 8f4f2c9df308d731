#include "tools/cat/json_text.h"

#include "catalogue/cp1251.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace tamvelor::cat {
namespace {

// Each byte's text in a JSON string: at most six characters, with its length.
struct Encoded {
    std::array<char, 8> text{};
    unsigned char size = 0;
};

std::array<Encoded, 256> makeTable() {
    std::array<Encoded, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        std::string text;
        switch (byte) {
        case '"':
            text = "\\\"";
            break;
        case '\\':
            text = "\\\\";
            break;
        case '\b':
            text = "\\b";
            break;
        case '\f':
            text = "\\f";
            break;
        case '\n':
            text = "\\n";
            break;
        case '\r':
            text = "\\r";
            break;
        case '\t':
            text = "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                text = escaped;
            } else {
                text = cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            }
        }
        table[static_cast<std::size_t>(byte)].size = static_cast<unsigned char>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            table[static_cast<std::size_t>(byte)].text[i] = text[i];
    }
    return table;
}

} // namespace

char* writeJsonString(char* to, std::string_view cp1251) {
    static const std::array<Encoded, 256> kTable = makeTable();
    *to++ = '"';
    for (char c : cp1251) {
        const Encoded& entry = kTable[static_cast<unsigned char>(c)];
        // Copying all eight bytes is one store; only `size` of them count (the bound leaves
        // room for the last one's rest).
        std::memcpy(to, entry.text.data(), 8);
        to += entry.size;
    }
    *to++ = '"';
    return to;
}

void appendJsonString(std::string& out, std::string_view cp1251) {
    // A piece at a time through a buffer on the stack: the string grows by what is written,
    // never by a worst case it would clear first.
    constexpr std::size_t kPiece = 256;
    char encoded[jsonStringBound(kPiece)];
    bool first = true;
    do {
        const std::string_view piece = cp1251.substr(0, kPiece);
        cp1251.remove_prefix(piece.size());
        // Each piece is written as a string of its own, less the quotes between pieces.
        const char* from = encoded + (first ? 0 : 1);
        const char* to = writeJsonString(encoded, piece) - (cp1251.empty() ? 0 : 1);
        out.append(from, static_cast<std::size_t>(to - from));
        first = false;
    } while (!cp1251.empty());
}

} // namespace tamvelor::cat
