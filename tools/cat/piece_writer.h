#pragma once

// Output made in pieces and written by a second thread while the next piece is made: on a
// machine with two cores the writing (a copy into the system's file cache) and the making of
// the text take turns no more.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tamvelor::cat {

class PieceWriter {
public:
    using Write = std::function<void(std::string_view)>;

    // `write` is called on the writing thread, one piece at a time, in order; both pieces start
    // with room for `pieceBytes`.
    PieceWriter(Write write, std::size_t pieceBytes);
    // Waits for the piece being written; an error it met is dropped (finish() reports it).
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // The piece being filled; the same object for the writer's whole life.
    std::string& piece() { return m_filling; }
    // Hands on the first `bytes` of the piece; rethrows an error of an earlier write. The piece
    // is then a string of the same size as before, holding an earlier piece's bytes, to be
    // cleared or overwritten: its memory stays from piece to piece.
    void handOn(std::size_t bytes);
    // Hands on the first `bytes` of the piece and waits until all is written; rethrows an error
    // of any write.
    void finish(std::size_t bytes);

private:
    void waitForWriter(std::unique_lock<std::mutex>& lock);
    void run();

    Write m_write;
    std::string m_filling;
    std::string m_writing;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_writingBytes = 0;
    bool m_pending = false; // m_writing waits for the thread or is being written
    bool m_done = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace tamvelor::cat
