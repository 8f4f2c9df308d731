#include "fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
#ifdef __SSE2__
    // Every record is split at loading and again for the search, so the separators are found
    // sixteen positions at a time: a bit for each '&' that another '&' follows.
    const char* const data = record.data();
    const __m128i amp = _mm_set1_epi8('&');
    while (seps.count < kSeparatorsPerRecord && from + 17 <= record.size()) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 1));
        const unsigned pairs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, amp)) &
                                                     _mm_movemask_epi8(_mm_cmpeq_epi8(next, amp)));
        if (pairs == 0) {
            from += 16;
            continue;
        }
        const std::size_t found = from + static_cast<std::size_t>(__builtin_ctz(pairs));
        seps.at[seps.count++] = found;
        from = found + 2;
    }
#endif
    while (seps.count < kSeparatorsPerRecord) {
        const std::size_t found = record.find("&&", from);
        if (found == std::string_view::npos)
            break;
        seps.at[seps.count++] = found;
        from = found + 2;
    }
    return seps;
}

// Hands the fields to `sink` in order until it returns false.
template <typename Sink> void forEachField(std::string_view record, Sink sink) {
    const Separators seps = findSeparators(record);

    // Each missing separator is a break in front of the line; a break met at the start of a
    // field gives an empty field, and the first byte of the line never merges with them.
    for (int i = seps.count; i < kSeparatorsPerRecord; ++i)
        if (!sink(std::string_view()))
            return;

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
        if (!sink(record.substr(pos, end - pos)))
            return;
        pos = end;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (nextSep < seps.count && seps.at[nextSep] == pos) {
            pos += 2;
            ++nextSep;
        }
    }
}

} // namespace

// The split's own search, twelve separators at a time.
std::size_t countSeparators(std::string_view record) {
    std::size_t count = 0;
    for (;;) {
        const Separators seps = findSeparators(record);
        count += static_cast<std::size_t>(seps.count);
        if (seps.count < kSeparatorsPerRecord)
            return count;
        record.remove_prefix(seps.at[kSeparatorsPerRecord - 1] + 2);
    }
}

void splitFields(std::string_view record, std::vector<std::string_view>& out) {
    forEachField(record, [&](std::string_view field) {
        out.push_back(field);
        return true;
    });
}

int splitFirstFields(std::string_view record, std::string_view* out, int count) {
    int found = 0;
    if (count > 0)
        forEachField(record, [&](std::string_view field) {
            out[found++] = field;
            return found < count;
        });
    for (int i = found; i < count; ++i)
        out[i] = {};
    return found;
}

std::string_view fieldOf(std::string_view record, int index) {
    if (index < 0)
        return {};
    std::string_view field;
    int at = 0;
    forEachField(record, [&](std::string_view each) {
        if (at++ < index)
            return true;
        field = each;
        return false;
    });
    return field;
}

} // namespace tamvelor
