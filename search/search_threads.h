#pragma once

// The threads a search runs its parts on, kept from one search to the next. Starting a thread
// took 25 µs on an idle machine and about 2 ms beside a busy low-priority process (the wait for
// the new thread to be given a core: docs/performance.md), longer than the whole search of
// 65,535 records; a kept thread is woken in 15–90 µs. runParts (catalogue/parallel.h) still starts
// its threads: the loader and tamvelor-cat run their parts once a program, where that start is
// paid once, and threads kept there would live on idle in every tool that loads a catalogue.

#include <cstddef>
#include <functional>

namespace tamvelor {

// Runs work(k) once for every k in [0, parts), on the calling thread and on kept threads, one
// per further core, and returns when all have ended. An error in any part is raised here once
// all have ended. Calls from several threads take turns.
void runSearchParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

} // namespace tamvelor
