#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tamvelor {

class Catalogue;

// The numeric value of a stock-identifier text: decimal with an optional sign, or hexadecimal
// after $, x, X, 0x or 0X, after leading spaces only. Anything else is worth 0.
std::int32_t stockIdValue(std::string_view text);
// The same reading, with no value for a text that is no number (so a written zero stands apart).
std::optional<std::int32_t> parseStockId(std::string_view text);

// The numeric stock identifier of the record at each position: a view of the values the loading
// took, valid while that catalogue lives; build it again for another catalogue.
class IdIndex {
public:
    void build(const Catalogue& catalogue);
    bool empty() const { return m_ids.empty(); }
    std::int32_t idAt(std::uint32_t position) const { return m_ids[position]; }

    // The first position whose identifier has the same numeric value as `text`, or -1.
    std::int32_t findPositionById(std::string_view text) const;

private:
    std::span<const std::int32_t> m_ids; // by position
};

} // namespace tamvelor
