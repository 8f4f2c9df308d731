#pragma once

// A catalogue's lines one by one, as the catalogue's loader splits a file: every LF ends a
// record's line, and bytes after the last LF form no record.

#include "tools/cat/input.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tamvelor::cat {

// How many records a catalogue held, and the bytes after its last LF, which form none.
struct LinesRead {
    std::uint64_t records = 0;
    std::uint64_t trailing = 0;
};

// Hands each record's line (its bytes up to the LF) to `line` with the record's number, as the
// catalogue's loader splits a file: the source is read in pieces of 256 KiB (a longer line grows
// its piece), never held whole.
template <typename Line> LinesRead forEachLine(InputReader& reader, Line&& line) {
    std::size_t capacity = 256u << 10;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t filled = 0;
    LinesRead read;
    for (;;) {
        if (filled == capacity) { // one line longer than the buffer
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), filled);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const std::size_t got = reader.read(buffer.get() + filled, capacity - filled);
        if (got == 0)
            break;
        std::size_t start = 0;
        std::size_t scan = filled;
        filled += got;
        while (const void* found = std::memchr(buffer.get() + scan, '\n', filled - scan)) {
            const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.get());
            line(read.records++, std::string_view(buffer.get() + start, lf - start));
            start = scan = lf + 1;
        }
        std::memmove(buffer.get(), buffer.get() + start, filled - start);
        filled -= start;
    }
    read.trailing = filled;
    return read;
}

// The same over bytes in memory.
template <typename Line> LinesRead forEachLine(std::string_view bytes, Line&& line) {
    LinesRead read;
    std::size_t start = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', start)) {
        line(read.records++, bytes.substr(start, lf - start));
        start = lf + 1;
    }
    read.trailing = bytes.size() - start;
    return read;
}

} // namespace tamvelor::cat
