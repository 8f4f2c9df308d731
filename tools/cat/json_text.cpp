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

void appendJsonString(std::string& out, std::string_view cp1251) {
    static const std::array<Encoded, 256> kTable = makeTable();
    const std::size_t start = out.size();
    // Room for the worst case and the last copy's spare bytes, then trimmed: cheaper than
    // growing byte by byte.
    out.resize(start + 2 + cp1251.size() * 6 + 8);
    char* to = out.data() + start;
    *to++ = '"';
    for (char c : cp1251) {
        const Encoded& encoded = kTable[static_cast<unsigned char>(c)];
        // Copying all eight bytes is one store; only `size` of them count.
        std::memcpy(to, encoded.text.data(), 8);
        to += encoded.size;
    }
    *to++ = '"';
    out.resize(static_cast<std::size_t>(to - out.data()));
}

} // namespace tamvelor::cat
