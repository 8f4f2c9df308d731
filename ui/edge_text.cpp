#include "ui/edge_text.h"

#include "catalogue/cp1251.h"

namespace tamvelor {

namespace {

constexpr QChar kEllipsis(0x2026);

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

} // namespace

QString displayText(std::string_view cp1251) {
    // One byte of the code page is one character.
    const bool cut = cp1251.size() > kDisplayLimit;
    const std::string_view shown = cp1251.substr(0, kDisplayLimit);
    QString text;
    std::size_t from = 0; // the start of what is not yet in `text`
    std::size_t wordStart = 0;
    bool wordCut = false; // the text ends in a word that was cut
    for (std::size_t at = 0; at <= shown.size(); ++at) {
        if (at < shown.size() && !isBlank(shown[at]))
            continue;
        wordCut = at - wordStart > kWordDisplayLimit;
        if (wordCut) {
            text += QString::fromStdU16String(cp1251ToUtf16(shown.substr(from, wordStart + kWordDisplayLimit - from)));
            text += kEllipsis;
            from = at;
        }
        wordStart = at + 1;
    }
    if (from == 0)
        text = QString::fromStdU16String(cp1251ToUtf16(shown));
    else
        text += QString::fromStdU16String(cp1251ToUtf16(shown.substr(from)));
    // A field cut inside a word that was cut already says so once.
    if (cut && !(wordCut && from == shown.size()))
        text += kEllipsis;
    return text;
}

std::optional<std::string> catalogueText(const QString& text) {
    return utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace tamvelor
