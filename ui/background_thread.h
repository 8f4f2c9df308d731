#pragma once

// Lets a worker thread give way to the window's thread. One implementation per platform, chosen
// by the build.

namespace tamvelor {

// Called on the worker thread itself, before its work: the work still gets its share of the
// processor, but its waking never takes the processor from the window's thread in the middle of
// painting a choice (on a busy two-core machine that cost a choice several milliseconds).
void giveWayToTheWindow();

} // namespace tamvelor
