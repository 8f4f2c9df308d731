// Any bytes as a stock-identifier text. Checks the value against a reading of the rule with the
// standard library's number parsing: leading blanks only, decimal with an optional sign in the
// 32-bit range, or hexadecimal after $, x, X, 0x or 0X of at most 32 bits, the top bit a sign.

#include "catalogue/stock_id.h"
#include "fuzz_check.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace tamvelor;

bool allOf(std::string_view text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::int32_t> referenceValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X"))
        prefix = 2;
    else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X"))
        prefix = 1;
    if (prefix > 0) {
        std::string_view digits = text.substr(prefix);
        if (digits.empty() || !allOf(digits, isHex))
            return std::nullopt;
        while (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(1);
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        return static_cast<std::int32_t>(value);
    }
    const bool negative = text.starts_with("-");
    if (text.starts_with("-") || text.starts_with("+"))
        text.remove_prefix(1);
    if (text.empty() || !allOf(text, isDecimal))
        return std::nullopt;
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = parseStockId(text);
    CHECK(value == referenceValue(text));
    CHECK(stockIdValue(text) == value.value_or(0));

    // The input's first four bytes as a number, written both ways, read back as that number.
    if (size >= 4) {
        std::int32_t number = 0;
        for (int i = 0; i < 4; ++i)
            number = static_cast<std::int32_t>((static_cast<std::uint32_t>(number) << 8) | data[i]);
        CHECK(parseStockId(std::to_string(number)) == number);
        char hex[16];
        const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(number), 16).ptr;
        CHECK(parseStockId(std::string("$").append(hex, end)) == number);
        CHECK(parseStockId(std::string("  0X").append(hex, end)) == number);
    }
    return 0;
}
