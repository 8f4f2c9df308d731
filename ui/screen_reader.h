#pragma once

// Says a text to the screen reader through the desktop's own channel, beside the toolkit's
// alert, which does not reach it. One implementation per platform, chosen by the build:
// screen_reader_posix.cpp speaks on the accessibility bus, screen_reader_windows.cpp raises a
// UI Automation notification.

class QObject;
class QString;

namespace tamvelor {

// Only worth calling while assistive technology is active.
void sayToScreenReader(QObject* source, const QString& text);

} // namespace tamvelor
