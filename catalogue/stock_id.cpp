/*
 * Reads stock-identifier texts as signed 32-bit numbers and finds records by that number.
 * parseStockId picks the hexadecimal or decimal reader by prefix, stockIdValue turns its refusals
 * into 0, and IdIndex looks such a value up in a view of the catalogue's array. Before build that
 * view is empty and every lookup gives -1.
 */
#include "stock_id.h"

#include "catalogue.h"
#include "fields.h"

#include <algorithm>
#include <optional>

namespace tamvelor {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
        // Tested after each digit, so the value never grows past 36 bits and cannot wrap.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The top bit of the 32 reads as two's complement: $FFFFFFFF is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // 2147483648 passes here because with a minus sign it is the lowest 32-bit value; without
        // one the later test refuses it.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> parseStockId(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);
    // A sign is not looked for before a prefix: "-$10" goes to parseDecimal, which stops at the $.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix))
            return parseHex(text.substr(prefix.size()));
    }
    return parseDecimal(text);
}

std::int32_t stockIdValue(std::string_view text) {
    return parseStockId(text).value_or(0);
}

void IdIndex::build(const Catalogue& catalogue) {
    m_ids = catalogue.stockIdsByPosition();
}

std::int32_t IdIndex::findPositionById(std::string_view text) const {
    // A scan from the front, so among equal identifiers the lowest position wins; unreadable text
    // is looked up as 0.
    const auto found = std::find(m_ids.begin(), m_ids.end(), stockIdValue(text));
    return found == m_ids.end() ? -1 : static_cast<std::int32_t>(found - m_ids.begin());
}

} // namespace tamvelor
