/*
 * Shares a search's numbered parts between the caller and helper threads that sleep between runs.
 * The first call with two or more parts creates the pool. Each run publishes its work under
 * m_mutex and raises m_generation to wake the helpers; they and the caller then draw part numbers
 * from one atomic counter, and the run ends once every helper has checked back in.
 */
#include "search_threads.h"

#include "catalogue/parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tamvelor {
namespace {

class SearchThreads {
public:
    static SearchThreads& instance() {
        static SearchThreads threads;
        return threads;
    }

    ~SearchThreads() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void run(std::size_t parts, const std::function<void(std::size_t)>& work) {
        const std::lock_guard turn(m_turn);
        // The previous run waited for m_busy to reach 0, so no helper is still using the error
        // slots or the counter.
        m_errors.assign(parts, nullptr);
        m_next.store(0);
        {
            const std::lock_guard lock(m_mutex);
            m_work = &work;
            m_parts = parts;
            // Counts helpers, not parts: with 7 helpers and 3 parts, all 7 must still wake and
            // check in.
            m_busy = m_threads.size();
            ++m_generation;
        }
        m_wake.notify_all();
        takeParts(work, parts);
        std::unique_lock lock(m_mutex);
        // Even with all parts taken, a helper may still be about to read work, which belongs to
        // the caller.
        m_done.wait(lock, [&] { return m_busy == 0; });
        m_work = nullptr;
        lock.unlock();
        // If several parts failed, the lowest-numbered one's error is raised and the others are
        // dropped.
        for (const std::exception_ptr& error : m_errors)
            if (error)
                std::rethrow_exception(error);
    }

private:
    SearchThreads() {
        const std::size_t helpers = coreCount() - 1;
        for (std::size_t k = 0; k < helpers; ++k) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break; // fewer threads: the caller takes the parts left over
            }
        }
    }

    // Parts are taken in turn by whichever thread is free, the caller's included.
    void takeParts(const std::function<void(std::size_t)>& work, std::size_t parts) {
        for (std::size_t k = m_next.fetch_add(1); k < parts; k = m_next.fetch_add(1)) {
            try {
                work(k);
            } catch (...) {
                // Each part has its own slot, so no lock is needed; an exception leaving a helper
                // would end the program.
                m_errors[k] = std::current_exception();
            }
        }
    }

    void serve() {
        // A helper that starts late, after the first run raised m_generation to 1, still joins it.
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping)
                return;
            seen = m_generation;
            const auto* work = m_work;
            const std::size_t parts = m_parts;
            lock.unlock();
            takeParts(*work, parts);
            lock.lock();
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_turn; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_parts = 0;
    std::size_t m_busy = 0;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::atomic<std::size_t> m_next{0};
    std::vector<std::exception_ptr> m_errors;
};

} // namespace

void runSearchParts(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    if (parts <= 1) {
        if (parts == 1)
            work(0);
        return;
    }
    SearchThreads::instance().run(parts, work);
}

} // namespace tamvelor
