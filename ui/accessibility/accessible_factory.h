#pragma once

// How assistive technology sees the window's own widget kinds: the result list as a list of
// result titles, captions that say nothing while blank, the publisher box named by its caption.

namespace tamvelor {

// Installs the window's accessible interfaces with Qt; calling it again does nothing.
void installAccessibleFactory();

} // namespace tamvelor
