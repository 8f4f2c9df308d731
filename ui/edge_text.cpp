#include "ui/edge_text.h"

#include "catalogue/cp1251.h"

namespace tamvelor {

QString displayText(std::string_view cp1251) {
    return QString::fromStdU16String(cp1251ToUtf16(cp1251));
}

std::optional<std::string> catalogueText(const QString& text) {
    return utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace tamvelor
