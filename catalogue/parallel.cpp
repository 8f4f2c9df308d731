/*
 * Cuts a count into contiguous stretches and runs them on threads, the caller taking the first.
 * runInParts turns part numbers into ranges; runParts does the threading, with a separate vector
 * for each part so that no lock is needed. Results are joined only once all threads have ended
 * without an error.
 */
#include "parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace tamvelor {

std::size_t coreCount() {
    // hardware_concurrency may answer 0 when the count is unknown; that becomes 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void runParts(std::size_t parts, const std::function<void(std::size_t part, std::vector<std::uint32_t>& out)>& work,
              std::vector<std::uint32_t>& out) {
    std::vector<std::vector<std::uint32_t>> results(parts);
    std::vector<std::exception_ptr> errors(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts);
    auto runPart = [&](std::size_t k) {
        try {
            work(k, k == 0 ? out : results[k]);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // the caller.
            errors[k] = std::current_exception();
        }
    };
    for (std::size_t k = 1; k < parts; ++k) {
        try {
            threads.emplace_back(runPart, k);
        } catch (const std::system_error&) {
            runPart(k); // no thread to be had: the part runs here
        }
    }
    runPart(0);
    for (auto& thread : threads)
        thread.join();
    for (const auto& error : errors)
        if (error)
            std::rethrow_exception(error);
    for (std::size_t k = 1; k < parts; ++k)
        out.insert(out.end(), results[k].begin(), results[k].end());
}

void runInParts(std::size_t count,
                const std::function<void(std::size_t first, std::size_t last, std::vector<std::uint32_t>& out)>& work,
                std::vector<std::uint32_t>& out, std::size_t minimum) {
    const std::size_t parts = count < minimum ? 1 : std::min(coreCount(), count);
    runParts(
        parts,
        [&](std::size_t k, std::vector<std::uint32_t>& part) {
            // Neighbours share a bound, so nothing is skipped or repeated: 10 over 4 parts cuts at
            // 0, 2, 5, 7, 10.
            work(count * k / parts, count * (k + 1) / parts, part);
        },
        out);
}

} // namespace tamvelor
