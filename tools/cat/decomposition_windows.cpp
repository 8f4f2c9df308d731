// Decomposition by the system's own Unicode tables (NormalizeString).

#include "tools/cat/decomposition.h"

#include "catalogue/windows_api.h"

#include <string>

namespace tamvelor::cat {

// Spells the character in UTF-16, normalizes it, drops the units classed as non-spacing and joins
// surrogate pairs back into code points; a lone non-spacing mark gives an empty vector.
std::vector<char32_t> decomposed(char32_t cp) {
    // The system's Unicode tables: NFKD, then the non-spacing marks left out.
    std::wstring in;
    // U+1F600 becomes the pair D83D DE00: 0xF600 >> 10 is 0x3D, and its low ten bits are 0x200.
    if (cp >= 0x10000) {
        in += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        in += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        in += static_cast<wchar_t>(cp);
    }
    wchar_t buffer[64];
    const int size = ::NormalizeString(NormalizationKD, in.c_str(), static_cast<int>(in.size()), buffer, 64);
    // Zero or less is a failure, as for a lone surrogate; the character then stands for itself.
    if (size <= 0)
        return {cp};
    std::vector<WORD> types(static_cast<std::size_t>(size));
    ::GetStringTypeW(CT_CTYPE3, buffer, size, types.data());
    std::vector<char32_t> out;
    for (int i = 0; i < size; ++i) {
        // "é" arrives as "e" and U+0301, which is skipped here.
        if (types[static_cast<std::size_t>(i)] & C3_NONSPACING)
            continue;
        const auto unit = static_cast<char32_t>(buffer[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < size) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(buffer[i + 1]) - 0xDC00));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

} // namespace tamvelor::cat
