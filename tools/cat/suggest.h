#pragma once

// The nearest of some known words to one mistyped: "chekc" to "check", "--jsn" to "--json".

#include <optional>
#include <string>
#include <vector>

namespace tamvelor::cat {

// The known word that begins with `typed`, or else the one fewest edits away (a letter added,
// dropped, changed, or two neighbours swapped), when it is near enough to be what was meant.
std::optional<std::string> nearestWord(const std::string& typed, const std::vector<std::string>& known);

} // namespace tamvelor::cat
