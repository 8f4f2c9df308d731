#include "fields.h"

#include <algorithm>
#include <array>
#include <cstring>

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

    // Fields end only at a separator, a CR or the NUL that ends the record. CRs and NULs are
    // rare, so each is looked for once with memchr instead of testing every byte.
    const char* const data = record.data();
    const std::size_t size = record.size();
    auto findByte = [&](char byte, std::size_t from, std::size_t to) {
        const void* found = from < to ? std::memchr(data + from, byte, to - from) : nullptr;
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : to;
    };
    const std::size_t limit = findByte('\0', 0, size);
    std::size_t nextCr = findByte('\r', 0, limit);

    std::size_t pos = 0;
    int nextSep = 0;
    while (pos < limit) {
        if (nextCr < pos)
            nextCr = findByte('\r', pos, limit);
        std::size_t end = nextCr;
        if (nextSep < seps.count)
            end = std::min(end, seps.at[nextSep]);
        out.push_back(record.substr(pos, end - pos));
        pos = end;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (nextSep < seps.count && seps.at[nextSep] == pos) {
            pos += 2;
            ++nextSep;
        }
    }
}

} // namespace tamvelor
