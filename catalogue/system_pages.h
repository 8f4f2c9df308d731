#pragma once

// The system's side of LargeBuffer: taking pages, committing a reservation, giving pages back.
// One implementation per platform, chosen by the build: mmap and madvise on Linux
// (system_pages_posix.cpp), VirtualAlloc and VirtualFree on Windows (system_pages_windows.cpp).

#include <cstddef>
#include <new>

namespace tamvelor::pages {

// `bytes` rounded up to a whole number of `unit`s; std::bad_alloc where that does not fit.
inline std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    const std::size_t rounded = (bytes + unit - 1) / unit * unit;
    if (rounded < bytes)
        throw std::bad_alloc();
    return rounded;
}

struct Mapping {
    char* data = nullptr;
    std::size_t length = 0; // what was mapped, at least what was asked for
};

// Pages of their own for `bytes` bytes (more than 0). A reservation is address space only: its
// pages must be committed before they are touched, where the system does not commit them as they
// are touched anyway. Throws std::bad_alloc.
Mapping map(std::size_t bytes, bool reserveOnly);
// Whether map() asks for huge pages (on Linux, where fresh 4 KiB pages are slow to touch, or as
// TAMVELOR_PAGES says); never on Windows.
bool hugePagesInUse();
// What map() maps for `bytes` bytes: the length unmap() must be given.
std::size_t mappedLength(std::size_t bytes);
void unmap(const Mapping& mapping);
// Makes [from, to) of a reservation usable; pages committed already keep their bytes. Throws
// std::bad_alloc.
void commit(const Mapping& mapping, std::size_t from, std::size_t to);
// Gives the pages of [from, length) back (`from` a multiple of 4 KiB): they read as zeros once
// committed again.
void discard(const Mapping& mapping, std::size_t from);

} // namespace tamvelor::pages
