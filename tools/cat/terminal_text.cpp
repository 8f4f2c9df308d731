#include "tools/cat/terminal_text.h"

#include "catalogue/cp1251.h"

namespace tamvelor::cat {
namespace {

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

} // namespace

std::string terminalText(std::string_view cp1251) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(cp1251.size());
    std::size_t plain = 0; // the start of the run of bytes not yet converted
    for (std::size_t i = 0; i <= cp1251.size(); ++i) {
        if (i < cp1251.size() && !isControl(static_cast<unsigned char>(cp1251[i])))
            continue;
        text += cp1251ToUtf8(cp1251.substr(plain, i - plain));
        if (i < cp1251.size()) {
            const auto byte = static_cast<unsigned char>(cp1251[i]);
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
        plain = i + 1;
    }
    return text;
}

std::string quotedText(std::string_view cp1251, std::size_t limit) {
    // One byte of the code page is one character.
    if (cp1251.size() <= limit)
        return "«" + terminalText(cp1251) + "»";
    return "«" + terminalText(cp1251.substr(0, limit)) + "…»";
}

} // namespace tamvelor::cat
