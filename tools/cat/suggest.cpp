#include "tools/cat/suggest.h"

#include <algorithm>

namespace tamvelor::cat {
namespace {

// Edits from one word to the other, a swap of two neighbours counting as one.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::optional<std::string> nearestWord(const std::string& typed, const std::vector<std::string>& known) {
    // "--pub" for "--publisher": a beginning long enough to mean one word only.
    const std::string bare =
        typed.substr(typed.find_first_not_of('-') == std::string::npos ? typed.size() : typed.find_first_not_of('-'));
    if (bare.size() >= 2) {
        std::vector<std::string> starting;
        for (const std::string& word : known)
            if (word.size() > typed.size() && word.starts_with(typed))
                starting.push_back(word);
        if (starting.size() == 1)
            return starting.front();
    }
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& word : known) {
        const std::size_t distance = editDistance(typed, word);
        if (!best || distance < bestDistance) {
            best = word;
            bestDistance = distance;
        }
    }
    // One edit in a short word, two in a longer one; more would suggest words never meant.
    const std::size_t allowed = bare.size() <= 4 ? 1 : 2;
    if (best && bestDistance > 0 && bestDistance <= allowed)
        return best;
    return std::nullopt;
}

} // namespace tamvelor::cat
