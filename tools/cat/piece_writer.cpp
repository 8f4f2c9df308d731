/*
 * Writes output through two buffers that take turns: the caller fills one while a thread writes
 * the other. handOn() waits until the writer is idle, swaps the buffers and wakes the thread;
 * finish() does this for a last non-empty piece and waits again. Both sides share one mutex and
 * one condition variable, and m_pending says whose turn it is.
 */
#include "tools/cat/piece_writer.h"

namespace tamvelor::cat {

PieceWriter::PieceWriter(Write write, std::size_t pieceBytes)
    : m_write(std::move(write)) {
    m_filling.reserve(pieceBytes);
    m_writing.reserve(pieceBytes);
    m_thread = std::thread([this] { run(); });
}

PieceWriter::~PieceWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PieceWriter::waitForWriter(std::unique_lock<std::mutex>& lock) {
    m_changed.wait(lock, [this] { return !m_pending; });
    if (m_error)
        std::rethrow_exception(m_error);
}

void PieceWriter::handOn(std::size_t bytes) {
    {
        std::unique_lock lock(m_mutex);
        waitForWriter(lock);
        m_filling.swap(m_writing);
        m_writingBytes = bytes;
        m_pending = true;
    }
    m_changed.notify_all();
}

void PieceWriter::finish(std::size_t bytes) {
    if (bytes)
        handOn(bytes);
    std::unique_lock lock(m_mutex);
    waitForWriter(lock);
}

void PieceWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending || m_done; });
        // Looked at before m_done, so a piece handed on just before destruction is still written.
        if (!m_pending)
            return;
        lock.unlock();
        std::exception_ptr error;
        try {
            m_write(std::string_view(m_writing.data(), m_writingBytes));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // The first error stays for good: later calls of handOn() and finish() rethrow it.
        if (error && !m_error)
            m_error = error;
        m_pending = false;
        m_changed.notify_all();
    }
}

} // namespace tamvelor::cat
