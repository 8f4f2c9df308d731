#pragma once

// Work split over the machine's cores: each part collects positions of its own, and the parts'
// results are joined in the order of the parts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tamvelor {

// The threads a run may use: the cores, at most eight.
std::size_t coreCount();

// Runs work(k, out) for parts 0..parts-1, part 0 on the calling thread, and appends their results
// to `out` in part order. An error in any part is raised here once all have ended.
void runParts(std::size_t parts, const std::function<void(std::size_t part, std::vector<std::uint32_t>& out)>& work,
              std::vector<std::uint32_t>& out);

// Runs work(first, last, out) over [0, count) in one stretch per core, or in one piece when
// `count` is below `minimum`.
void runInParts(std::size_t count,
                const std::function<void(std::size_t first, std::size_t last, std::vector<std::uint32_t>& out)>& work,
                std::vector<std::uint32_t>& out, std::size_t minimum = 4096);

} // namespace tamvelor
