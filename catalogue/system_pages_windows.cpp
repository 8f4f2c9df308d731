/*
 * Takes memory straight from VirtualAlloc: a mapping is committed whole or only reserved, and in a
 * reserved one commit must back pages before they are touched.
 */
#include "system_pages.h"

#include "windows_api.h"

#include <algorithm>
#include <new>

namespace tamvelor::pages {
namespace {

// VirtualAlloc reserves in units of 64 KiB and commits in pages of 4 KiB.
constexpr std::size_t kReserveUnit = 64 * 1024;
constexpr std::size_t kPage = 4096;

} // namespace

// Windows gives huge pages only to privileged programs: ordinary pages.
bool hugePagesInUse() {
    return false;
}

// A reservation starts on a 64 KiB boundary, so an unrounded tail would be lost address space:
// 65537 bytes become 131072.
std::size_t mappedLength(std::size_t bytes) {
    return roundUp(bytes, kReserveUnit);
}

Mapping map(std::size_t bytes, bool reserveOnly) {
    const std::size_t length = mappedLength(bytes);
    void* memory = ::VirtualAlloc(nullptr, length, reserveOnly ? MEM_RESERVE : MEM_RESERVE | MEM_COMMIT,
                                  reserveOnly ? PAGE_NOACCESS : PAGE_READWRITE);
    if (!memory)
        throw std::bad_alloc();
    return {static_cast<char*>(memory), length};
}

// MEM_RELEASE demands size 0 and the very address map returned.
void unmap(const Mapping& mapping) {
    ::VirtualFree(mapping.data, 0, MEM_RELEASE);
}

// Bytes 5000 to 9000 commit 4096 to 12288; pages already committed keep their contents.
void commit(const Mapping& mapping, std::size_t from, std::size_t to) {
    const std::size_t first = from / kPage * kPage;
    const std::size_t last = std::min(roundUp(to, kPage), mapping.length);
    // VirtualAlloc fails on a zero size, which would throw for an empty range.
    if (first >= last)
        return;
    if (!::VirtualAlloc(mapping.data + first, last - first, MEM_COMMIT, PAGE_READWRITE))
        throw std::bad_alloc();
}

// The addresses stay reserved; pages committed again read as zero.
void discard(const Mapping& mapping, std::size_t from) {
    ::VirtualFree(mapping.data + from, mapping.length - from, MEM_DECOMMIT);
}

} // namespace tamvelor::pages
