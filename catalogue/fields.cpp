#include "fields.h"

#include <array>

namespace tamvelor {
namespace {

// Where the first twelve separators stand, taken from the left without overlap.
struct Separators {
    std::array<std::size_t, kSeparatorsPerRecord> at{};
    int count = 0;
};

Separators findSeparators(std::string_view record) {
    Separators seps;
    std::size_t from = 0;
    while (seps.count < kSeparatorsPerRecord) {
        const std::size_t found = record.find("&&", from);
        if (found == std::string_view::npos)
            break;
        seps.at[seps.count++] = found;
        from = found + 2;
    }
    return seps;
}

} // namespace

void splitFields(std::string_view record, std::vector<std::string_view>& out) {
    const Separators seps = findSeparators(record);

    // Each missing separator is a break in front of the line; a break met at the start of a
    // field gives an empty field, and the first byte of the line never merges with them.
    for (int i = seps.count; i < kSeparatorsPerRecord; ++i)
        out.emplace_back();

    const std::size_t size = record.size();
    std::size_t pos = 0;
    int nextSep = 0;
    auto atSeparator = [&](std::size_t at) {
        return nextSep < seps.count && seps.at[nextSep] == at;
    };

    while (pos < size && record[pos] != '\0') {
        std::size_t end = pos;
        while (end < size && record[end] != '\r' && record[end] != '\0' && !atSeparator(end))
            ++end;
        out.push_back(record.substr(pos, end - pos));
        pos = end;
        if (pos < size && record[pos] == '\r')
            ++pos;
        if (atSeparator(pos)) {
            pos += 2;
            ++nextSep;
        }
    }
}

} // namespace tamvelor
