// Decomposition by utf8proc's Unicode tables.

#include "tools/cat/decomposition.h"

#include <utf8proc.h>

#include <array>

namespace tamvelor::cat {

// Gets the compatibility parts from utf8proc in one call that also strips the marks, then copies
// them out as code points; a combining mark on its own gives an empty vector.
std::vector<char32_t> decomposed(char32_t cp) {
    std::array<utf8proc_int32_t, 32> parts{};
    int boundClass = 0;
    const auto count = utf8proc_decompose_char(
        static_cast<utf8proc_int32_t>(cp), parts.data(), static_cast<utf8proc_ssize_t>(parts.size()),
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK), &boundClass);
    std::vector<char32_t> out;
    // The count is negative on error and exceeds the array's size when the parts don't fit.
    for (utf8proc_ssize_t i = 0; i < count && i < static_cast<utf8proc_ssize_t>(parts.size()); ++i)
        out.push_back(static_cast<char32_t>(parts[static_cast<std::size_t>(i)]));
    return out;
}

} // namespace tamvelor::cat
