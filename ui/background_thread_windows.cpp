#include "ui/background_thread.h"

namespace tamvelor {

// Windows already favours the thread of the window in the foreground: the worker stays at its
// normal priority, so that a lowered one cannot starve it while the window is busy.
void giveWayToTheWindow() {}

} // namespace tamvelor
