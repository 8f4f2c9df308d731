#pragma once

// What the desktop must offer before the first window appears: the fonts the windows are drawn
// in, and Qt's own texts (context menus, standard buttons) in Russian.

namespace tamvelor {

// Registers metric-compatible faces of "Tahoma" and "MS Sans Serif" where the system lacks the
// family (a Linux desktop): the splash is laid out for their widths. Safe to call more than once.
void registerMissingFonts();

// Loads Qt's Russian translations once, when they are installed.
void loadQtTranslations();

} // namespace tamvelor
