#include "ui/edge_text.h"

#include "catalogue/cp1251.h"

namespace tamvelor {

QString displayText(std::string_view cp1251) {
    // One byte of the code page is one character.
    if (cp1251.size() <= kDisplayLimit)
        return QString::fromStdU16String(cp1251ToUtf16(cp1251));
    return QString::fromStdU16String(cp1251ToUtf16(cp1251.substr(0, kDisplayLimit))) + QChar(0x2026);
}

std::optional<std::string> catalogueText(const QString& text) {
    return utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace tamvelor
