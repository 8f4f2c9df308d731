#pragma once

// The main window's measures, in pixels at 96 dots per inch: the layout tables, the constructor
// and the creation sequence all take them from here.

#include <QPoint>
#include <QSize>

namespace tamvelor::metrics {

constexpr QSize kClientSize(800, 600);
constexpr QSize kMinimumSize(640, 480);
// The banner across the top of the window; the picture maker draws it at this size.
constexpr QSize kBannerSize(800, 65);
// The details page lies exactly over the search page, below the banner.
constexpr QPoint kDetailsPagePlace(2, 66);
// The window's font: 8 pt at 96 dots per inch.
constexpr int kWindowFontPixels = 11;

} // namespace tamvelor::metrics
