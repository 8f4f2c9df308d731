// Where no Unicode tables are at hand, nothing decomposes: each character the code page lacks
// becomes '?'.

#include "tools/cat/decomposition.h"

namespace tamvelor::cat {

std::vector<char32_t> decomposed(char32_t cp) {
    return {cp};
}

} // namespace tamvelor::cat
